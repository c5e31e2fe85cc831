// Undo through the built program: --undo, F1, and a program without the memory for it.

#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::runScript;
using test::ScratchDir;

std::vector<uint8_t> canvasOf(const std::vector<uint8_t>& display) {
    std::vector<uint8_t> canvas;
    for (int p = 0; p < 3; ++p)
        canvas.insert(canvas.end(), display.begin() + p * PlaneWindowBytes,
                      display.begin() + p * PlaneWindowBytes + CanvasBytes);
    return canvas;
}

// The picture a script leaves on the patterned display.
std::vector<uint8_t> pictureAfter(const std::string& script, const std::vector<std::string>& args,
                                  std::string* err = nullptr) {
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", test::patternedDisplay());
    const auto run = runScript(dir, script, args);
    EXPECT_EQ(run.status, 0) << run.err;
    if (err) *err = run.err;
    return canvasOf(readBytes(dir / "display.mem"));
}

TEST(UndoScenario, F1TakesBackEverythingTheCommandDrewAndBringsItAgain) {
    // Three lines of a polyline, some of them over the rows under the strip
    // (the cursor goes down past row 263 with the strip hidden by Space).
    const std::string lines = "key Enter\ntype L\ntype S\n"
                              "key Insert Right*2 Enter Down*3 Enter Space Down*12 Left*2 Enter\n";
    const auto original = canvasOf(test::patternedDisplay());
    const auto drawn = pictureAfter(lines + "key Esc Esc\n", {});
    ASSERT_NE(drawn, original);

    struct Case {
        const char* keys;
        std::vector<std::string> args;
        bool undone;
    };
    const Case cases[] = {
        {"key F1 Esc Esc\n", {"--undo"}, true},
        {"key F1 F1 Esc Esc\n", {"--undo"}, false},
        {"key Esc Esc F1\n", {"--undo"}, true}, // in the main loop too
        {"key F1 Esc Esc\n", {}, false},        // undo starts off
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureAfter(lines + c.keys, c.args), c.undone ? original : drawn) << c.keys;
    }
}

TEST(UndoScenario, WithoutTheMemoryForUndoTheUserIsToldAndF1DoesNothing) {
    const std::string lines = "key Enter\ntype L\ntype S\nkey Insert Right*2 Enter\n";
    const auto drawn = pictureAfter(lines + "key Esc Esc\n", {});
    std::string err;
    EXPECT_EQ(pictureAfter(lines + "key F1 Esc Esc\n", {"--undo", "--memory", "100"}, &err), drawn);
    EXPECT_NE(err.find("not enough memory for undo"), std::string::npos) << err;
}

} // namespace
} // namespace miravelt
