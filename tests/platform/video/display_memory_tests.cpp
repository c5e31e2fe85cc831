/*
 * Checks the state a Machine holds, its display memory and its key buffer, and then SerialPorts on
 * its own. The tests are sequences: later checks rely on the latch, keys, vector and mask left by
 * the steps before them.
 */
#include "platform/machine.h"
#include "platform/video/display_memory.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(DisplayMemory, WordsAreLittleEndianAndOutOfRangeIsIgnored) {
    Machine m;
    m.display.writeWord(Plane::Red, 10, 0x8001);
    EXPECT_EQ(m.display.planeBytes(Plane::Red)[10], 0x01);
    EXPECT_EQ(m.display.planeBytes(Plane::Red)[11], 0x80);
    // 8001h with every bit flipped is 7FFEh.
    m.display.xorWord(Plane::Red, 10, 0xFFFF);
    EXPECT_EQ(m.display.readWord(Plane::Red, 10), 0x7FFE);
    EXPECT_EQ(m.display.readWord(Plane::Blue, 10), 0);
    const auto before = std::vector<uint8_t>(m.display.bytes().begin(), m.display.bytes().end());
    // A word takes two bytes, so at -1 and at 32767 just one of them would lie outside; such a
    // word must be dropped whole. Comparing all of the memory also catches a write that strays
    // into another plane.
    for (int offset : {-2, -1, 32767, 32768, 100000}) m.display.writeWord(Plane::Green, offset, 0xFFFF);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m.display.bytes().begin()));
}

TEST(DisplayMemory, CharactersTakeTheLatchAttribute) {
    Machine m;
    m.display.setAttributeLatch(0x0D);
    m.display.storeChar(5, 'A');
    // Cell 5 must keep 0Dh: the latch is used when a character is stored, not when it is read.
    m.display.setAttributeLatch(0x1C);
    m.display.fillRun(1999, 5, 'B'); // the run stops at the last cell
    EXPECT_EQ(m.display.readChar(5), 'A');
    EXPECT_EQ(m.display.readAttribute(5), 0x0D);
    EXPECT_EQ(m.display.readChar(1999), 'B');
    EXPECT_EQ(m.display.readAttribute(1999), 0x1C);
    EXPECT_EQ(m.display.bytes().size(), DisplayMemoryBytes);
    m.clearTextScreen();
    EXPECT_EQ(m.display.readChar(5), ' ');
    EXPECT_EQ(m.display.readAttribute(5), 0x0F);
}

TEST(Keyboard, ServicesOverTheBuffer) {
    Machine m;
    EXPECT_FALSE(m.keyWaiting());
    m.putKey(0x4D00);
    m.putKey('a');
    EXPECT_TRUE(m.keyWaiting());
    EXPECT_EQ(m.readKey(), 0x4D00);
    // Drops the 'a' still waiting, so the count below starts from an empty buffer.
    m.flushKeys();
    EXPECT_FALSE(m.keyWaiting());
    for (int i = 0; i < 40; ++i) m.putKey('x');
    EXPECT_EQ(m.keyboardBuffer().size(), KeyboardBuffer::Capacity);
    // With no host nothing more can come: the machine ends the run and feeds Esc.
    m.flushKeys();
    EXPECT_EQ(m.readKey(), 0x001B);
    EXPECT_TRUE(m.shutdownRequested());
}

TEST(SerialPorts, BytesReachOnlyAnInstalledUnmaskedVector) {
    SerialPorts ports(0x0100 | 0x0400); // ports 1 and 3 fitted
    std::vector<uint8_t> got;
    const uint8_t bytes[] = {1, 2};
    EXPECT_FALSE(ports.receive(1, bytes));
    ports.exchangeVector(1, [&](uint8_t b) { got.push_back(b); });
    // Setting the port up for the mouse does not unmask its line; that is a separate step.
    ports.configureForMouse(1);
    EXPECT_FALSE(ports.receive(1, bytes)); // still masked
    ports.setLineMasked(1, false);
    EXPECT_TRUE(ports.receive(1, bytes));
    // One copy of the bytes shows that those refused earlier were not kept for later delivery.
    EXPECT_EQ(got, (std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(ports.receive(2, bytes)); // not fitted
    EXPECT_FALSE(ports.receive(9, bytes));
    EXPECT_EQ(ports.configurationWord(), 0x0500);
}

} // namespace
} // namespace miravelt
