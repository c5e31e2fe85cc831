// One toggleGrid of a dense temporary grid, and of none.

#include "app/command_table.h"
#include "core/context.h"
#include "core/temporary_grid.h"

#include <benchmark/benchmark.h>

namespace {

using namespace miravelt;

// A dot on every pixel of the drawable rows (strip hidden): 216,000 dots.
void BM_ToggleDenseGrid(benchmark::State& state) {
    Machine machine;
    Context ctx{machine, programCommands()};
    ctx.grid.temporary = {true, {0, 0}, 1, 1, 720, 300};
    for (auto _ : state) {
        toggleGrid(ctx);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 720 * 300);
}
BENCHMARK(BM_ToggleDenseGrid);

// The test of the shown flag that every change of the picture pays twice.
void BM_ToggleWithoutGrid(benchmark::State& state) {
    Machine machine;
    Context ctx{machine, programCommands()};
    for (auto _ : state) {
        toggleGrid(ctx);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToggleWithoutGrid);

} // namespace
