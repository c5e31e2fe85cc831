// What the ledger of marks costs a key in point input: the checkpoint taken
// when the cursor appears and let go when it is gone, beside a plain memcpy
// of the same 82,800 bytes, and the same on the mapped marks file.

#include "app/command_table.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "platform/host/display_file.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using namespace miravelt;

void fillPicture(DisplayMemory& display) {
    for (Plane p : AllPlanes) {
        auto bytes = display.planeBytes(p);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    }
}

// The baseline: the three planes' 27,600 bytes copied once.
void BM_MemcpyCheckpoint(benchmark::State& state) {
    Machine machine;
    fillPicture(machine.display);
    std::vector<uint8_t> into(3 * CanvasBytes);
    for (auto _ : state) {
        for (Plane p : AllPlanes)
            std::memcpy(into.data() + CanvasBytes * static_cast<int>(p), machine.display.planeBytes(p).data(),
                        CanvasBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * CanvasBytes);
}
BENCHMARK(BM_MemcpyCheckpoint);

// One wait's marks: the ledger's part alone, then with the crosshair drawn and taken away.
template <bool WithCursor> void passOn(benchmark::State& state, Machine& machine) {
    Context ctx{machine, programCommands()};
    fillPicture(machine.display);
    saveMenuStrip(ctx); // the rows under the strip come from the save area
    ctx.input.cursor = {300, 150};
    for (auto _ : state) {
        markOn(ctx, MarkKind::PointPass);
        if constexpr (WithCursor) toggleCursor(ctx);
        benchmark::ClobberMemory();
        if constexpr (WithCursor) toggleCursor(ctx);
        markOff(ctx, MarkKind::PointPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * CanvasBytes);
}

void BM_MarkLedgerPass(benchmark::State& state) {
    Machine machine;
    passOn<false>(state, machine);
}
BENCHMARK(BM_MarkLedgerPass);

void BM_MarkLedgerPassWithCrosshair(benchmark::State& state) {
    Machine machine;
    passOn<true>(state, machine);
}
BENCHMARK(BM_MarkLedgerPassWithCrosshair);

// As the program runs: display memory and record mapped from their files.
void BM_MarkLedgerPassOnTheFiles(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    const auto path = folder / ("miravelt-bench-" + std::to_string(getpid()) + ".mem");
    {
        DisplayFile file;
        std::string error;
        if (!file.open(path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        MachineConfig config;
        config.displayBytes = file.bytes();
        config.marksBytes = file.marksBytes();
        Machine machine(config);
        passOn<false>(state, machine);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(DisplayFile::marksPathFor(path));
}
BENCHMARK(BM_MarkLedgerPassOnTheFiles);

} // namespace
