// The run ending while a command is busy (the script used up, as a closed
// window or a signal would end it) leaves the display as backing out with Esc
// and then Quit with Yes would: no cursor, band, outline, grid or strip.

#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::runScript;
using test::ScratchDir;

struct Interrupted {
    const char* what;
    const char* script; // ends while the command waits
};

TEST(ShutdownScenario, EndingMidCommandLeavesOnlyThePicture) {
    const Interrupted cases[] = {
        {"main loop, strip hidden", "key Enter Space\n"},
        {"rubber band", "key Enter\ntype LS\nkey Insert Right*5 Down*3\n"},
        {"polyline after a segment", "key Enter\ntype LS\nkey Insert Right*5 Enter Down*3\n"},
        {"freehand", "key Enter\ntype LF\nkey Insert Right*5 Down*3\n"},
        {"circle placing", "key Enter\ntype CC\nkey Right*2\n"},
        {"tilt prompt", "key Enter\ntype CT\nkey Up\n"},
        {"block outline", "key Enter\ntype BC\nkey Insert Right*3\n"},
        {"block destination", "key Enter\ntype BC\nkey Enter Right*4\n"},
        {"temporary grid shown", "key Enter\ntype GT\nkey Enter Esc Esc\ntype L\n"},
        {"quit menu", "key Enter\ntype Q\n"},
        {"zoom source", "key Enter\ntype Z\nkey Right\n"},
        {"zoom pixel edit", "key Enter\ntype Z\nkey Enter FineLeft Enter FineDown\n"},
        {"system origin", "key Enter\ntype SCCR\nkey Right\n"},
        {"system prompt", "key Enter\ntype SKX\nkey Down\n"},
        {"strip at the top", "key Enter\ntype I\n"},
    };
    const auto picture = test::patternedDisplay();
    for (const auto& c : cases) {
        ScratchDir cut, backedOut;
        test::writeBytes(cut / "display.mem", picture);
        test::writeBytes(backedOut / "display.mem", picture);
        const auto run = runScript(cut, c.script);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        const auto clean = runScript(backedOut, std::string(c.script) + "key Esc*6\ntype QY\n");
        ASSERT_EQ(clean.status, 0) << c.what << ": " << clean.err;
        const auto end = readBytes(cut / "display.mem");
        const auto expected = readBytes(backedOut / "display.mem");
        ASSERT_EQ(end.size(), expected.size());
        for (std::size_t i = 0; i < end.size(); ++i)
            ASSERT_EQ(end[i], expected[i]) << c.what << ": byte " << i;
        for (int row = 0; row < 25; ++row)
            EXPECT_EQ(test::dumpTextRow(end, row), std::string(80, ' ')) << c.what;
    }
}

} // namespace
} // namespace miravelt
