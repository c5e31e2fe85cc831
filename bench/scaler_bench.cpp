// The screen scaled into a view the size of a window, beside a memcpy of the
// same view in the same run: Nearest at 720 x 540 and at 1440 x 1080 (the 4:3
// view of a 1080p screen), Sharp at 1440 x 1080 and 2880 x 2160 (4K).

#include "platform/video/screen_scaler.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace miravelt;

std::vector<uint32_t> noiseFrame() {
    std::vector<uint32_t> frame(ScreenPixels);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return frame;
}

void bytesOfView(benchmark::State& state, int width, int height) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 4);
}

// Arguments: the view's width and height, the filter (0 Nearest, 1 Sharp) and
// the row kernel (0 portable, 1 AVX2, skipped where the processor has no AVX2).
void BM_ScaleView(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const auto filter = static_cast<ScreenFilter>(state.range(2));
    const auto kernel = static_cast<RowKernel>(state.range(3));
    if (!kernelRuns(kernel)) {
        state.SkipWithError("not on this processor");
        return;
    }
    const auto frame = noiseFrame();
    ScreenScaler scaler;
    scaler.setView(width, height, filter);
    std::vector<uint32_t> view(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto _ : state) {
        scaler.scale(frame, scaler.whole(), view.data(), width, kernel);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    bytesOfView(state, width, height);
}
BENCHMARK(BM_ScaleView)
    ->ArgNames({"w", "h", "sharp", "avx2"})
    ->Args({720, 540, 0, 1})
    ->Args({1440, 1080, 0, 1})
    ->Args({1440, 1080, 1, 1})
    ->Args({2880, 2160, 1, 1})
    ->Args({720, 540, 0, 0})
    ->Args({1440, 1080, 0, 0})
    ->Args({1440, 1080, 1, 0})
    ->Args({2880, 2160, 1, 0});

// The baseline: the view's bytes copied from another buffer of its size.
void BM_MemcpyView(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<uint32_t> source(pixels, 0xFF123456u), view(pixels);
    for (auto _ : state) {
        std::memcpy(view.data(), source.data(), pixels * 4);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    bytesOfView(state, width, height);
}
BENCHMARK(BM_MemcpyView)->ArgNames({"w", "h"})->Args({720, 540})->Args({1440, 1080})->Args({2880, 2160});

} // namespace
