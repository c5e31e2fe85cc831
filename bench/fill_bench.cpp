// The area fill on the whole Canvas and on a maze, in microseconds a fill and
// nanoseconds a painted pixel, bare and through a host that polls as the
// window does; bench/opencv has cv::floodFill on the same regions.

#include "app/command_table.h"
#include "core/context.h"
#include "display/pixel.h"
#include "draw/fill_area.h"
#include "fill_regions.h"
#include "hosts/window/poll_pacer.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace miravelt;

// The region's walls white on black, in the planes, and the fill set up at its seed.
struct FillBench {
    Machine machine;
    Context ctx{machine, programCommands()};
    std::vector<uint8_t> planes;

    explicit FillBench(const fill_regions::Region& region, const PaintPatternTile& pattern) {
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                if (region.walls[static_cast<std::size_t>(y * CanvasWidth + x)])
                    setPixel(machine.display, x, y, 7);
        const auto bytes = machine.display.bytes();
        planes.assign(bytes.begin(), bytes.begin() + 3 * PlaneWindowBytes);
        ctx.strip.stripPosition = StripPositionKind::BottomHidden; // the whole Canvas is drawable
        ctx.input.cursor = {static_cast<int16_t>(region.seedX), static_cast<int16_t>(region.seedY)};
        ctx.paint.fillMode = FillMode::Replacement;
        ctx.pattern.paintPattern = pattern;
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

// Polls between two spans as the window does: the machine passes on one
// question in so many, the pacer looks at the input watch's counter and SDL's
// clock, and drains SDL's event queue once a millisecond (here without a
// display server behind it).
class PacedHost final : public InputHost {
  public:
    PacedHost() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        setPollStride(PollPacer::PollStride);
    }
    ~PacedHost() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void waitForInput(Machine& machine) override { machine.requestShutdown(); }
    void pollInput(Machine&) override {
        if (pacer_.poll(arrivals_.load(std::memory_order_acquire), SDL_GetTicks64).pump) drain();
    }

  private:
    static void drain() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    PollPacer pacer_;
    std::atomic<uint64_t> arrivals_{0};
};

// The window's polling before the pacer: SDL's clock read on every call.
class ClockEveryCallHost final : public InputHost {
  public:
    ClockEveryCallHost() { SDL_InitSubSystem(SDL_INIT_EVENTS); }
    ~ClockEveryCallHost() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void waitForInput(Machine& machine) override { machine.requestShutdown(); }
    void pollInput(Machine&) override {
        const uint64_t now = SDL_GetTicks64();
        if (now == lastPump_) return;
        lastPump_ = now;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

  private:
    uint64_t lastPump_ = 0;
};

void runFills(benchmark::State& state, const fill_regions::Region& region, InputHost* host = nullptr) {
    FillBench bench(region, mixPattern(2, 4));
    bench.machine.attachHost(host);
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

void BM_AreaFill_MazePolling(benchmark::State& state) {
    PacedHost host;
    runFills(state, fill_regions::maze(static_cast<int>(state.range(0))), &host);
}
BENCHMARK(BM_AreaFill_MazePolling)->Arg(3)->Arg(7)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AreaFill_MazeClockEveryCall(benchmark::State& state) {
    ClockEveryCallHost host;
    runFills(state, fill_regions::maze(static_cast<int>(state.range(0))), &host);
}
BENCHMARK(BM_AreaFill_MazeClockEveryCall)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
