// Block copy (capture and paste) and fill of the largest blocks.

#include "app/command_table.h"
#include "core/block_buffer.h"
#include "core/context.h"
#include "core/cursor.h"

#include <benchmark/benchmark.h>

namespace {

using namespace miravelt;

// The machine is declared before ctx because ctx is built from it. The buffer is sized here since
// runProgram, which normally allocates it, is not run.
struct BlockBench {
    Machine machine;
    Context ctx{machine, programCommands()};
    BlockBench() {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        for (Plane p : AllPlanes) {
            auto bytes = machine.display.planeBytes(p);
            // Bits 11 to 18 of the product give varied bytes, such as 239 for i = 1. Only i
            // enters, so all three planes hold the same bytes.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
        }
    }
    // Corners are inclusive: the anchor takes the left x with y1, the cursor the right x with y0.
    void setBlock(int x0, int y0, int x1, int y1) {
        ctx.input.anchor = {static_cast<int16_t>(x0), static_cast<int16_t>(y1)};
        ctx.input.cursor = {static_cast<int16_t>(x1), static_cast<int16_t>(y0)};
        normaliseBlock(ctx);
    }
};

// 273 x 150 from bit 15 (18 words) to a destination at bit 3.
void BM_CopyLargestBlock(benchmark::State& state) {
    BlockBench b;
    for (auto _ : state) {
        b.setBlock(15, 0, 287, 149);
        captureBlock(b.ctx);
        // The source ends at x 287 and this starts at 403 = 25 * 16 + 3, so pasting never alters
        // what the next pass captures.
        b.setBlock(403, 140, 675, 289);
        pasteBlock(b.ctx);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 273 * 150);
}
BENCHMARK(BM_CopyLargestBlock);

void BM_FillLargestCopyBlock(benchmark::State& state) {
    BlockBench b;
    b.setBlock(15, 0, 287, 149);
    uint8_t color = 0;
    for (auto _ : state) {
        fillBlock(b.ctx, color);
        // Cycles through colours 0 to 7, so each fill differs from the one before.
        color = static_cast<uint8_t>((color + 1) & 7);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 273 * 150);
}
BENCHMARK(BM_FillLargestCopyBlock);

// The whole Canvas, as Home makes it with the strip hidden.
void BM_FillWholeCanvas(benchmark::State& state) {
    BlockBench b;
    // 720 pixels are exactly 45 words of 16, so no row has a partial word at its edges.
    b.setBlock(0, 0, 719, 299);
    uint8_t color = 0;
    for (auto _ : state) {
        fillBlock(b.ctx, color);
        color = static_cast<uint8_t>((color + 1) & 7);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 720 * 300);
}
BENCHMARK(BM_FillWholeCanvas);

} // namespace
