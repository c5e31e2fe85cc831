/*
 * Checks which serial ports count as fitted and how the mouse moves between them. The steps share
 * one machine and context, so each starts from the port the last one left: 1, then 4, a refused 2,
 * then none.
 */
#include "app/command_table.h"
#include "core/context.h"
#include "core/mouse.h"
#include "settings/mouse_port.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

MachineConfig withPorts(uint16_t bits) {
    MachineConfig config;
    config.fittedSerialPorts = bits;
    return config;
}

TEST(MousePort, OnePortAtATimeAndAMissingOneKeepsTheMouse) {
    Machine machine(withPorts(0x0100 | 0x0800)); // ports 1 and 4
    Context ctx(machine, programCommands());
    EXPECT_TRUE(serialPortInstalled(ctx, 1));
    EXPECT_FALSE(serialPortInstalled(ctx, 2));
    EXPECT_FALSE(serialPortInstalled(ctx, 3));
    EXPECT_TRUE(serialPortInstalled(ctx, 4));
    // Numbers just outside 1 to 4 must read as not installed.
    EXPECT_FALSE(serialPortInstalled(ctx, 0));
    EXPECT_FALSE(serialPortInstalled(ctx, 5));

    ASSERT_TRUE(switchMousePort(ctx, 1));
    EXPECT_FALSE(machine.serial.lineMasked(1));
    ASSERT_TRUE(switchMousePort(ctx, 4));
    const MousePortSettings& port = ctx.mouse.port;
    EXPECT_EQ(port.port, 4);
    EXPECT_EQ(port.portBase, 0xF8);
    EXPECT_EQ(port.interruptVector, 0x44);
    // The two values are complements within a byte: 0x10 is bit 4, and 0xEF is every other bit.
    EXPECT_EQ(port.enableMask, 0xEF);
    EXPECT_EQ(port.disableBits, 0x10);
    // Port 1's handler is gone: its bytes are lost, port 4's arrive.
    EXPECT_TRUE(machine.serial.lineMasked(1));
    EXPECT_FALSE(machine.serial.receive(1, std::vector<uint8_t>{0x87}));
    EXPECT_TRUE(machine.serial.receive(4, std::vector<uint8_t>{0x87}));
    // One, not two: the byte sent to port 1 must not reach the queue.
    EXPECT_EQ(ctx.mouse.queue.count, 1);

    // A port that is not there: refused, the mouse stays on port 4.
    EXPECT_FALSE(switchMousePort(ctx, 2));
    EXPECT_EQ(ctx.mouse.port.port, 4);
    EXPECT_TRUE(machine.serial.receive(4, std::vector<uint8_t>{0x87}));
    EXPECT_EQ(ctx.mouse.queue.count, 2);

    removeMouse(ctx);
    // Port 0 stands for no mouse.
    EXPECT_EQ(ctx.mouse.port.port, 0);
    EXPECT_TRUE(machine.serial.lineMasked(4));
}

} // namespace
} // namespace miravelt
