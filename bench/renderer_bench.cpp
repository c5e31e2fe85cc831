// One whole frame of the screen renderer, beside a memcpy of the same frame.

#include "platform/video/display_memory.h"
#include "platform/video/screen_renderer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A picture of noise under the given number of text rows full of characters:
// one row is the usual screen (the menu row), 25 a full text page.
std::vector<uint8_t> busyDisplay(int textRows) {
    std::vector<uint8_t> bytes(miravelt::DisplayMemoryBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    // A full text screen of characters, some reversed.
    const int textCells = textRows * miravelt::TextColumns;
    for (int cell = 0; cell < miravelt::TextCells; ++cell) {
        if (cell >= textCells) {
            bytes[miravelt::TextCharsOffset + cell] = ' ';
            bytes[miravelt::TextAttrsOffset + cell] = 0x0F;
            continue;
        }
        bytes[miravelt::TextCharsOffset + cell] = static_cast<uint8_t>('A' + cell % 26);
        bytes[miravelt::TextAttrsOffset + cell] = static_cast<uint8_t>(cell % 3 == 0 ? 0x1D : 0x0F);
    }
    bytes[miravelt::PaletteOffset] = 0xAA;
    bytes[miravelt::PaletteOffset + 1] = 0xCC;
    bytes[miravelt::PaletteOffset + 2] = 0xF0;
    return bytes;
}

// Arguments: text rows, and the row kernel (0 portable, 1 AVX2, skipped where
// the processor has no AVX2).
void BM_RenderFrame(benchmark::State& state) {
    const auto display = busyDisplay(static_cast<int>(state.range(0)));
    const auto kernel = static_cast<miravelt::RowKernel>(state.range(1));
    if (!miravelt::kernelRuns(kernel)) {
        state.SkipWithError("not on this processor");
        return;
    }
    std::vector<uint32_t> frame(miravelt::ScreenPixels);
    for (auto _ : state) {
        miravelt::renderScreenRows(display, frame, 0, miravelt::ScreenHeight, kernel);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * miravelt::ScreenPixels * 4);
}
BENCHMARK(BM_RenderFrame)->ArgNames({"textRows", "avx2"})->ArgsProduct({{0, 1, 25}, {0, 1}});

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint32_t> source(miravelt::ScreenPixels, 0xFF123456u), frame(miravelt::ScreenPixels);
    for (auto _ : state) {
        std::memcpy(frame.data(), source.data(), frame.size() * 4);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * miravelt::ScreenPixels * 4);
}
BENCHMARK(BM_MemcpyFrame);

} // namespace
