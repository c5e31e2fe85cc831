// The area fill on the whole Canvas and on a maze, in microseconds a fill and
// nanoseconds a painted pixel; bench/opencv has cv::floodFill on the same regions.

#include "core/context.h"
#include "display/pixel.h"
#include "draw/fill_area.h"
#include "fill_regions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace miravelt;

// The region's walls white on black, in the planes, and the fill set up at its seed.
struct FillBench {
    Machine machine;
    Context ctx{machine};
    std::vector<uint8_t> planes;

    explicit FillBench(const fill_regions::Region& region, const PaintPatternTile& pattern) {
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                if (region.walls[static_cast<std::size_t>(y * CanvasWidth + x)])
                    setPixel(machine.display, x, y, 7);
        const auto bytes = machine.display.bytes();
        planes.assign(bytes.begin(), bytes.begin() + 3 * PlaneWindowBytes);
        ctx.strip.StripPosition = StripPositionKind::BottomHidden; // the whole Canvas is drawable
        ctx.input.cursor = {static_cast<int16_t>(region.seedX), static_cast<int16_t>(region.seedY)};
        ctx.paint.fillMode = FillMode::Replacement;
        ctx.pattern.PaintPattern = pattern;
    }
    void restore() {
        std::memcpy(machine.display.planeBytes(Plane::Blue).data(), planes.data(), planes.size());
    }
    int64_t changedPixels() const {
        int64_t changed = 0;
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x) {
                const PixelAddress a = pixelAddress(x, y);
                for (int p = 0; p < 3; ++p) {
                    const std::size_t at =
                        static_cast<std::size_t>(p) * PlaneWindowBytes + static_cast<std::size_t>(a.offset);
                    const uint16_t was = loadPlaneWord(planes.data() + at);
                    if ((was ^ machine.display.readWord(static_cast<Plane>(p), a.offset)) & a.mask()) {
                        ++changed;
                        break;
                    }
                }
            }
        return changed;
    }
};

void runFills(benchmark::State& state, const fill_regions::Region& region) {
    FillBench bench(region, mixPattern(2, 4));
    double seconds = 0;
    for (auto _ : state) {
        bench.restore();
        const auto start = std::chrono::steady_clock::now();
        fillArea(bench.ctx);
        const auto end = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    const int64_t painted = bench.changedPixels();
    state.counters["painted"] = static_cast<double>(painted);
    state.counters["ns_per_px"] =
        seconds * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(painted);
}

void BM_AreaFill_WholeCanvas(benchmark::State& state) { runFills(state, fill_regions::openCanvas()); }
BENCHMARK(BM_AreaFill_WholeCanvas)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AreaFill_Maze(benchmark::State& state) {
    runFills(state, fill_regions::maze(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_AreaFill_Maze)->Arg(3)->Arg(7)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
