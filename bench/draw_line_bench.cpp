// drawLine per point for each brush width, and one Preview redraw of the
// largest ellipse and circle (what each key costs, twice, while a figure is
// placed).

#include "app/command_table.h"
#include "core/context.h"
#include "core/draw_line.h"
#include "draw/conic_figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

using miravelt::Context;
using miravelt::LineMode;
using miravelt::Machine;
using miravelt::Point;

struct Line {
    Point start, end;
};

// A long x-major and a long y-major segment across the Canvas.
constexpr Line Lines[] = {{{0, 0}, {719, 263}}, {{700, 0}, {500, 299}}};

int pointsOf(const Line& l) {
    return std::max(std::abs(l.end.x - l.start.x), std::abs(l.end.y - l.start.y)) + 1;
}

void perPoint(benchmark::State& state, int64_t points) {
    // Shown as time per point along the line (a brush sets width pixels per point).
    state.counters["per_point"] =
        benchmark::Counter(static_cast<double>(points),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrawLineFinal(benchmark::State& state) {
    Machine machine;
    Context ctx(machine, miravelt::programCommands());
    ctx.lines.width = static_cast<uint16_t>(state.range(0));
    const Line& line = Lines[state.range(1)];
    for (auto _ : state) {
        drawLine(ctx, line.start, line.end, LineMode::Final);
        benchmark::ClobberMemory();
    }
    perPoint(state, pointsOf(line));
}
BENCHMARK(BM_DrawLineFinal)->ArgNames({"width", "ymajor"})->ArgsProduct({{1, 3, 5, 7}, {0, 1}});

void BM_DrawLinePreview(benchmark::State& state) {
    Machine machine;
    Context ctx(machine, miravelt::programCommands());
    const Line& line = Lines[state.range(0)];
    for (auto _ : state) {
        drawLine(ctx, line.start, line.end, LineMode::Preview);
        benchmark::ClobberMemory();
    }
    perPoint(state, pointsOf(line) - 1);
}
BENCHMARK(BM_DrawLinePreview)->ArgNames({"ymajor"})->Arg(0)->Arg(1);

// The largest figures that fit the Canvas about its centre.
void previewRedraw(benchmark::State& state, void (*figure)(Context&), Point anchor, bool aspect) {
    Machine machine;
    Context ctx(machine, miravelt::programCommands());
    ctx.input.cursor = {360, 150};
    ctx.input.anchor = anchor;
    ctx.conics.aspect = aspect;
    ctx.conics.polygonSides = 120;
    ctx.conics.figureMode = LineMode::Preview;
    for (auto _ : state) {
        figure(ctx);
        benchmark::ClobberMemory();
    }
}

void BM_PreviewLargestEllipse(benchmark::State& state) {
    previewRedraw(state, miravelt::drawEllipse, {0, 299}, false);
}
BENCHMARK(BM_PreviewLargestEllipse)->Unit(benchmark::kMicrosecond);

void BM_PreviewLargestCircle(benchmark::State& state) {
    previewRedraw(state, miravelt::drawCircle, {94, 297}, true);
}
BENCHMARK(BM_PreviewLargestCircle)->Unit(benchmark::kMicrosecond);

} // namespace
