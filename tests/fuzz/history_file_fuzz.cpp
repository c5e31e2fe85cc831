// fuzz options: -max_len=200000
//
// The history file on any content: opening refuses a file that is no
// history and keeps of one the records up to the first that is cut short,
// damaged or out of place. Every state kept then reads back whole or is
// refused; the program's history starts on it (states that are no picture
// file are dropped) and keeps a new state; and the file, opened again, is
// whole and holds what was kept.

#include "app/picture_history.h"
#include "core/menu_strip.h"
#include "fuzz_support.h"
#include "platform/host/history_file.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace miravelt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = fuzz::scratchFolder() / "display.mem.history";
    fuzz::writeHostBytes(path, data, size);
    std::size_t count = 0, position = 0;
    {
        HistoryFile file;
        std::string error;
        if (!file.open(path, error)) {
            FUZZ_CHECK(!error.empty());
            return 0;
        }
        for (std::size_t i = 0; i < file.count(); ++i) {
            std::string problem;
            const auto state = file.read(i, problem);
            FUZZ_CHECK(state ? !state->empty() && state->size() <= HistoryStateMaxBytes : !problem.empty());
        }
        // The program starts on it and keeps the picture, a pattern no state can hold.
        static std::vector<uint8_t> display(DisplayMemoryBytes);
        for (std::size_t i = 0; i < display.size(); ++i) display[i] = static_cast<uint8_t>(i * 7 + i / 92);
        fuzz::FileContext run(display);
        saveMenuStrip(run.ctx);
        PictureHistory history(file, {});
        history.record(run.ctx);
        FUZZ_CHECK(file.count() >= 1);
        history.step(run.ctx, HistoryStep::Back);
        history.step(run.ctx, HistoryStep::Forward);
        count = file.count();
        position = file.position();
    }
    HistoryFile again;
    std::string error;
    FUZZ_CHECK(again.open(path, error));
    FUZZ_CHECK(again.notice().empty());
    FUZZ_CHECK(again.count() == count && again.position() == position);
    return 0;
}
