// The headless program on a script, per event: a million cursor steps, and
// a mixed drawing session of lines, circles, block copies and fills with the
// cursor moving between them. Each beside the same script with every marks
// checkpoint copied afresh (the baseline), in the same run.

#include "hosts/headless/headless_host.h"
#include "platform/machine.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace miravelt;

std::string repeated(std::string_view banner, std::string_view part, int times) {
    std::ostringstream script;
    script << banner;
    for (int i = 0; i < times; ++i) script << part;
    return script.str();
}

// 1,000,000 steps right and back, a screen's width at a time.
std::string cursorSteps() { return repeated("key Enter\n", "key Right*500\nkey Left*500\n", 1000); }

// A line, a circle, a block copied, a fill, and the cursor back where it was.
std::string mixedDrawing() {
    return repeated("key Enter\n",
                    "type LS\nkey Insert Right*40 Down*12 Enter Esc Esc\n"
                    "type CC\nkey Right*6 Enter Esc Esc\n"
                    "type BC\nkey Insert Right*9 Down*4 Enter Right*30 Enter Esc Esc Esc\n"
                    "type PR\nkey Left*7 Enter Esc Esc\n"
                    "key Left*69 Up*16 Right*150 Left*150\n",
                    400);
}

uint64_t eventsOf(const std::vector<ScriptItem>& items) {
    uint64_t events = 0;
    for (const ScriptItem& item : items) {
        if (const auto* k = std::get_if<ScriptKey>(&item))
            events += k->count;
        else
            ++events;
    }
    return events;
}

void runScript(benchmark::State& state, const std::string& text, bool keepCheckpoints) {
    const ParsedScript parsed = parseScript(text);
    if (parsed.error) return state.SkipWithError(parsed.error->message.c_str());
    const uint64_t events = eventsOf(parsed.items);
    for (auto _ : state) {
        MachineConfig config;
        config.textOutput = [](const std::string&) {};
        Machine machine(config);
        machine.marks.keepCheckpoints(keepCheckpoints);
        benchmark::DoNotOptimize(runHeadless(machine, parsed.items));
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(events),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScriptCursorSteps(benchmark::State& s) { runScript(s, cursorSteps(), true); }
void BM_ScriptCursorStepsFreshCheckpoints(benchmark::State& s) { runScript(s, cursorSteps(), false); }
void BM_ScriptMixedDrawing(benchmark::State& s) { runScript(s, mixedDrawing(), true); }
void BM_ScriptMixedDrawingFreshCheckpoints(benchmark::State& s) { runScript(s, mixedDrawing(), false); }
BENCHMARK(BM_ScriptCursorSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptCursorStepsFreshCheckpoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptMixedDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptMixedDrawingFreshCheckpoints)->Unit(benchmark::kMillisecond);

} // namespace
