// What a finished command pays for the picture's history at the top of the
// main loop, beside a memcpy of the picture's three planes: the comparison
// alone when nothing changed, and a changed picture kept (encoded as a
// picture file and handed to the store), in memory and in the file on the
// disk. The file's flush to the disk runs on its own thread and is not paid
// by the command; its cost is measured apart (BM_HistoryFileFlush).

#include "app/command_table.h"
#include "app/picture_history.h"
#include "core/context.h"
#include "core/menu_strip.h"
#include "display/pixel.h"
#include "platform/host/history_file.h"
#include "platform/memory/memory_history.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using namespace miravelt;

// A drawing of lines and areas, as pictures are, rather than noise: its
// picture file is some 7 KB.
void drawPicture(DisplayMemory& display) {
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            if ((x / 40 + y / 30) % 3 == 0 || x % 97 == y % 89)
                setPixel(display, x, y, static_cast<uint8_t>(1 + (x / 40) % 7));
}

// The baseline: the three planes' 27,600 bytes copied once.
void BM_MemcpyPicture(benchmark::State& state) {
    Machine machine;
    drawPicture(machine.display);
    std::vector<uint8_t> into(3 * CanvasBytes);
    for (auto _ : state) {
        for (Plane p : AllPlanes)
            std::memcpy(into.data() + CanvasBytes * static_cast<int>(p), machine.display.planeBytes(p).data(),
                        CanvasBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * CanvasBytes);
}
BENCHMARK(BM_MemcpyPicture);

// The picture as a command leaves it: the strip shown over its rows.
struct Rig {
    Machine machine;
    Context ctx{machine, programCommands()};
    Rig() {
        drawPicture(machine.display);
        saveMenuStrip(ctx);
    }
};

void BM_HistoryUnchanged(benchmark::State& state) {
    Rig rig;
    MemoryHistory store;
    PictureHistory history(store, {});
    history.record(rig.ctx);
    for (auto _ : state) {
        history.record(rig.ctx);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * CanvasBytes);
}
BENCHMARK(BM_HistoryUnchanged);

// One pixel changed every round, so every round a new state (the oldest dropped beyond 1,000).
void keepChanges(benchmark::State& state, HistoryStore& store) {
    Rig rig;
    PictureHistory history(store, {});
    history.record(rig.ctx);
    int round = 0;
    for (auto _ : state) {
        setPixel(rig.machine.display, 100 + round % 400, 100, static_cast<uint8_t>(1 + round / 400 % 7));
        ++round;
        history.record(rig.ctx);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * CanvasBytes);
    state.counters["stateBytes"] = static_cast<double>(store.stateBytes() / store.count());
}

void BM_HistoryKeptInMemory(benchmark::State& state) {
    MemoryHistory store;
    keepChanges(state, store);
}
BENCHMARK(BM_HistoryKeptInMemory);

struct ScratchFile {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("miravelt-history-bench-" + std::to_string(getpid()));
    ScratchFile() { std::filesystem::create_directories(folder); }
    ~ScratchFile() { std::filesystem::remove_all(folder); }
};

void BM_HistoryKeptInFile(benchmark::State& state) {
    ScratchFile scratch;
    HistoryFile store;
    std::string error;
    if (!store.open(scratch.folder / "display.mem.history", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    keepChanges(state, store);
}
BENCHMARK(BM_HistoryKeptInFile);

// What the flusher's thread pays for one state on this disk: its record written and flushed.
void BM_HistoryFileFlush(benchmark::State& state) {
    ScratchFile scratch;
    HistoryFile store;
    std::string error;
    if (!store.open(scratch.folder / "display.mem.history", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<uint8_t> picture(7000, 0x5A);
    for (auto _ : state) {
        store.append(picture, error);
        store.settle();
    }
}
BENCHMARK(BM_HistoryFileFlush)->UseRealTime();

} // namespace
