// cv::floodFill, 4-connected, on a one-byte-a-pixel image of the same regions
// as bench/fill_bench.cpp, for comparison with the program's area fill.

#include "../fill_regions.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <chrono>

namespace {

// Builds a byte image of one walled region and times flood fills of it from the region's seed. The
// image is restored before each fill, because the fill before has painted it, and the clock is
// read on either side of the fill alone. Both benchmarks therefore have to be registered with
// manual time.
void runFloodFills(benchmark::State& state, const fill_regions::Region& region) {
    cv::Mat original(fill_regions::Height, fill_regions::Width, CV_8UC1);
    for (int y = 0; y < fill_regions::Height; ++y)
        for (int x = 0; x < fill_regions::Width; ++x)
            original.at<uint8_t>(y, x) =
                region.walls[static_cast<std::size_t>(y * fill_regions::Width + x)] ? 255 : 0;
    cv::Mat image = original.clone();
    double seconds = 0;
    int area = 0;
    for (auto _ : state) {
        original.copyTo(image);
        const auto start = std::chrono::steady_clock::now();
        // Open pixels are 0 and walls 255, so with both tolerances at 0 the fill from an open seed
        // stops at the walls. The result is the number of pixels painted.
        area = cv::floodFill(image, cv::Point(region.seedX, region.seedY), cv::Scalar(1), nullptr,
                             cv::Scalar(0), cv::Scalar(0), 4);
        const auto end = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    state.counters["painted"] = area;
    // For example, 0.002 seconds over 10 iterations that paint 1,000 pixels each give 200 ns a
    // pixel.
    state.counters["ns_per_px"] = seconds * 1e9 / static_cast<double>(state.iterations()) / area;
}

void BM_OpenCVFloodFill_WholeCanvas(benchmark::State& state) {
    runFloodFills(state, fill_regions::openCanvas());
}
BENCHMARK(BM_OpenCVFloodFill_WholeCanvas)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OpenCVFloodFill_Maze(benchmark::State& state) {
    runFloodFills(state, fill_regions::maze(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenCVFloodFill_Maze)->Arg(3)->Arg(7)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
