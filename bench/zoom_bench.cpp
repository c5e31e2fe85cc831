// Opening and closing the Zoom command's window: the area under it kept and
// cleared, both frames, the 1,200 FatPixels built; then the frames taken away
// and the area put back. Beside it, the plain copies of the saved area alone.

#include "app/command_table.h"
#include "block/zoom_window.h"
#include "core/context.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace miravelt;

struct ZoomBench {
    Machine machine;
    Context ctx{machine, programCommands()};
    ZoomBench() {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        for (Plane p : AllPlanes) {
            auto bytes = machine.display.planeBytes(p);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
        }
        ctx.input.cursor = {300, 100};
    }
};

void BM_ZoomOpenAndClose(benchmark::State& state) {
    ZoomBench b;
    for (auto _ : state) {
        ZoomWindow window(b.ctx);
        window.close();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomOpenAndClose);

// The baseline: the 103 rows of 28 bytes of each plane copied out and back.
void BM_ZoomSavedAreaCopiesOnly(benchmark::State& state) {
    ZoomBench b;
    uint8_t* saved = b.ctx.blockBuffer.bytes.data();
    const int offset = ZoomSavedFirstRow * RowBytes + ZoomRight.savedFirstColumn / 8;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            for (Plane p : AllPlanes) {
                uint8_t* plane = b.machine.display.planeBytes(p).data() + offset;
                uint8_t* out = saved + ZoomSavedPlaneBytes * static_cast<std::size_t>(p);
                for (int row = 0; row < ZoomSavedRows; ++row) {
                    if (pass == 0)
                        std::memcpy(out + row * ZoomSavedRowBytes, plane + row * RowBytes, ZoomSavedRowBytes);
                    else
                        std::memcpy(plane + row * RowBytes, out + row * ZoomSavedRowBytes, ZoomSavedRowBytes);
                }
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomSavedAreaCopiesOnly);

} // namespace
