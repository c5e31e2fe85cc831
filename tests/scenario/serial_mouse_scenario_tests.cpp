// A mouse on a serial port, installed from the command line: the script's
// mouse lines on port 1, and a real host line on another port.

#include "support/canvas_model.h"
#include "support/pty_pair.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::runScript;
using test::ScratchDir;

// Lines, Straight; then the mouse: the right button fixes the anchor while
// 40 counts move the cursor right, the middle button draws, all buttons up.
const std::vector<std::vector<uint8_t>> DrawingPackets = {
    {0x86, 40, 0, 0, 0},
    {0x84, 0, 0, 0, 0},
    {0x87, 0, 0, 0, 0},
};

std::string hexLine(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s = "mouse";
    for (uint8_t b : bytes) s += std::string(" ") + digits[b >> 4] + digits[b & 15];
    return s + "\n";
}

void expectLineDrawnAndCursorAt400(const ScratchDir& dir) {
    const auto moved = readBytes(dir / "moved.mem");
    ASSERT_EQ(moved.size(), DisplayMemoryBytes);
    EXPECT_EQ(test::dumpTextRow(moved, 24).substr(63, 15), "x: 400  y: 150 ");
    auto after = readBytes(dir / "display.mem");
    std::vector<std::pair<int, int>> line;
    for (int x = 360; x <= 400; ++x) line.push_back({x, 150});
    EXPECT_TRUE(test::canvasIs(DisplayMemory(after), test::pixelsOf(line, 1)));
}

TEST(SerialMouseScenario, TheScriptsMouseLinesReachAMouseInstalledOnPortOne) {
    ScratchDir dir;
    std::string script = "key Enter\ntype L\nkey Enter\n";
    for (const auto& packet : DrawingPackets) script += hexLine(packet);
    script += "dump moved.mem\n";
    const auto run = runScript(dir, script, {"--mouse", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    expectLineDrawnAndCursorAt400(dir);

    // Without --mouse the bytes are lost: the cursor stays and nothing is drawn.
    ScratchDir plain;
    ASSERT_EQ(runScript(plain, script).status, 0);
    EXPECT_EQ(test::dumpTextRow(readBytes(plain / "moved.mem"), 24).substr(63, 15), "x: 360  y: 150 ");
}

TEST(SerialMouseScenario, AKeyBetweenTheBytesOfAPacketActsAfterIt) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\nmouse 87 28\nkey FineRight\nmouse 00 00 00\ndump moved.mem\n",
                               {"--mouse", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 40 counts right from the packet, then one pixel from the key.
    EXPECT_EQ(test::dumpTextRow(readBytes(dir / "moved.mem"), 24).substr(63, 15), "x: 401  y: 150 ");
}

TEST(SerialMouseScenario, AMouseOnAPseudoTerminalMovesTheCursorAndDraws) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // Everything the mouse sends waits in the line until the script reads it,
    // one packet at a time.
    std::string script = "key Enter\ntype L\nkey Enter\n";
    for (const auto& packet : DrawingPackets) {
        ASSERT_TRUE(pty.send(packet));
        script += "serial 2 5\n";
    }
    script += "dump moved.mem\n";
    ScratchDir dir;
    const auto run = runScript(dir, script, {"--serial", "2=" + pty.slaveName(), "--mouse", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    expectLineDrawnAndCursorAt400(dir);
}

TEST(SerialMouseScenario, ALineThatClosesIsToldOnceAndTheRunGoesOn) {
    // /dev/null opens as a line and reads as closed at once.
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\nserial 3 5\nserial 3 5\nkey Right\ndump after.mem\n",
                               {"--serial", "3=/dev/null", "--mouse", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "miravelt: serial port 3 (/dev/null): the line closed; the port brings nothing more\n");
    EXPECT_EQ(test::dumpTextRow(readBytes(dir / "after.mem"), 24).substr(63, 15), "x: 378  y: 150 ");
}

TEST(SerialMouseScenario, ADeviceThatCannotBeOpenedEndsTheStart) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\n", {"--serial", "2=" + (dir / "nothing").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "display.mem"));
}

} // namespace
} // namespace miravelt
