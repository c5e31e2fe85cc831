#include "core/keys.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::Rig;

TEST(Mouse, VerticalMotionIsHalved) {
    const std::pair<int, int> cases[] = {{1, 1},   {2, 1},   {3, 2},   {4, 2}, {-1, -1},
                                         {-2, -2}, {-3, -2}, {-4, -3}, {0, 0}};
    for (auto [in, out] : cases) EXPECT_EQ(halveVertical(in), out) << in;
}

TEST(Mouse, TwoPacketsAreOneEventWithTheSecondButtons) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.mouse({0x87, 3, 2, 4, 1, 0x86, 10, -4 & 0xFF, 0xFF, 0});
    const InputEvent e = readInputEvent(rig.ctx);
    EXPECT_EQ(e.code, key::MousePacket);
    EXPECT_EQ(e.horizontal, 3 + 4 + 10 - 1);
    EXPECT_EQ(e.vertical, halveVertical(2 + 1 - 4));
    EXPECT_EQ(e.status, 0x86);
}

TEST(Mouse, GarbageIsSkippedUpToTheNextStartByte) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.mouse({0x01, 0x7F, 0x40, 0x85, 2, 0, 0, 0});
    const InputEvent e = readInputEvent(rig.ctx);
    EXPECT_EQ(e.status, 0x85);
    EXPECT_EQ(e.horizontal, 2);
}

TEST(Mouse, AnEmptyPacketReArmsTheLatchesAndIsNoEvent) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.ctx.mouse.EscLatch = false;
    rig.ctx.mouse.EnterLatch = false;
    rig.mouse({0x87, 0, 0, 0, 0});
    rig.keys({'a'});
    EXPECT_EQ(readInputEvent(rig.ctx).code, 'a'); // the key was there first
    rig.mouse({0x87, 0, 0, 0, 0});
    rig.mouse({0x87, 0, 0, 0, 0});
    rig.keys({});
    const InputEvent e = readInputEvent(rig.ctx); // runs dry after the packets: Esc
    EXPECT_EQ(e.code, key::Esc);
    EXPECT_TRUE(rig.ctx.mouse.EscLatch);
    EXPECT_TRUE(rig.ctx.mouse.EnterLatch);
}

TEST(Mouse, ACutPacketDoesNotHoldUpTheKeyboard) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.mouse({0x87, 5});
    rig.keys({'z'});
    // The key is there before the packet is read.
    EXPECT_EQ(readInputEvent(rig.ctx).code, 'z');
}

TEST(MouseQueue, HoldsFiftyBytesAndLosesTheRest) {
    MouseQueue q;
    for (int i = 0; i < 60; ++i) queuePut(q, static_cast<uint8_t>(i));
    EXPECT_EQ(q.count, 50);
    Rig rig;
    rig.installMouseOnPort1();
    for (int i = 0; i < 51; ++i) rig.mouse({static_cast<uint8_t>(i)});
    EXPECT_EQ(rig.ctx.mouse.queue.count, 50);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(queueGet(rig.ctx), i);
}

TEST(Mouse, InstallAndRemove) {
    Rig rig;
    rig.mouse({0x87, 1, 1, 1, 1}); // no mouse: lost
    EXPECT_EQ(rig.ctx.mouse.queue.count, 0);
    removeMouse(rig.ctx); // without a mouse: nothing
    EXPECT_TRUE(rig.machine.serial.lineMasked(1));

    rig.installMouseOnPort1();
    EXPECT_FALSE(rig.machine.serial.lineMasked(1));
    rig.mouse({0x87, 1, 1, 1, 1});
    EXPECT_EQ(rig.ctx.mouse.queue.count, 5);
    removeMouse(rig.ctx);
    EXPECT_EQ(rig.ctx.mouse.port.MousePort, 0);
    rig.mouse({0x87, 1, 1, 1, 1});
    EXPECT_EQ(rig.ctx.mouse.queue.count, 5);
}

} // namespace
} // namespace miravelt
