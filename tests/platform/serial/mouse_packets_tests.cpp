/*
 * Checks the five-byte packets that carry mouse motion and buttons. Short motions are compared
 * byte by byte; long ones go through decode, which adds the halves of all packets together, so
 * only the total, the packet count and the status bytes matter and not how the motion was shared
 * out. Upward motion is positive throughout.
 */
#include "platform/serial/mouse_packets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace miravelt {
namespace {

constexpr MouseButtons NoButtons{};

// Reads the byte as two's complement: FBh is -5.
int motion(uint8_t byte) { return static_cast<int8_t>(byte); }

struct Decoded {
    int packets = 0;
    int dx = 0;
    int dyUp = 0;
};

// Reads the bytes as the program does: a status byte, then two halves of motion.
Decoded decode(const std::vector<uint8_t>& bytes, uint8_t status) {
    Decoded d;
    EXPECT_EQ(bytes.size() % MousePacketBytes, 0u);
    // The length check above does not stop the test, so this bound keeps a short last packet from
    // being read past its end.
    for (std::size_t i = 0; i + MousePacketBytes <= bytes.size(); i += MousePacketBytes) {
        EXPECT_EQ(bytes[i], status) << "packet " << d.packets;
        for (std::size_t m = 1; m < MousePacketBytes; ++m) {
            // A motion byte that looked like a status byte would break the packet sync.
            EXPECT_LE(std::abs(motion(bytes[i + m])), MouseMotionByteLimit) << "byte " << i + m;
        }
        // Across and up alternate after the status byte, so bytes 1 and 3 belong to dx, 2 and 4 to
        // dyUp.
        d.dx += motion(bytes[i + 1]) + motion(bytes[i + 3]);
        d.dyUp += motion(bytes[i + 2]) + motion(bytes[i + 4]);
        ++d.packets;
    }
    return d;
}

TEST(MousePackets, StatusByteClearsTheBitOfEachButtonHeldDown) {
    struct Case {
        MouseButtons buttons;
        uint8_t status;
    };
    // With no button down the byte is 87h. Left clears 04h, middle 02h and right 01h, so left and
    // right together give 82h.
    const Case cases[] = {
        {{false, false, false}, 0x87}, {{true, false, false}, 0x83}, {{false, true, false}, 0x85},
        {{false, false, true}, 0x86},  {{true, false, true}, 0x82},  {{true, true, true}, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons.left << c.buttons.middle << c.buttons.right);
        EXPECT_EQ(mouseStatusByte(c.buttons), c.status);
        const auto bytes = encodeMouseMotion(0, 0, c.buttons);
        EXPECT_EQ(bytes, (std::vector<uint8_t>{c.status, 0, 0, 0, 0}))
            << "a button change alone is one packet";
    }
}

TEST(MousePackets, SmallMotionIsOnePacketWithSignedBytes) {
    struct Case {
        int dx, dyUp;
        std::vector<uint8_t> bytes;
    };
    // An odd step goes to the first half: -3 is sent as -2 and then -1. The most one packet
    // carries each way is 127 + 127 = 254.
    const Case cases[] = {
        {1, 0, {0x87, 0x01, 0x00, 0x00, 0x00}},    {-1, 0, {0x87, 0xFF, 0x00, 0x00, 0x00}},
        {0, 2, {0x87, 0x00, 0x01, 0x00, 0x01}},    {0, -3, {0x87, 0x00, 0xFE, 0x00, 0xFF}},
        {10, -10, {0x87, 0x05, 0xFB, 0x05, 0xFB}}, {254, -254, {0x87, 0x7F, 0x81, 0x7F, 0x81}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dyUp);
        EXPECT_EQ(encodeMouseMotion(c.dx, c.dyUp, NoButtons), c.bytes);
    }
}

TEST(MousePackets, FastMotionIsSplitWithoutOverflowAndAddsUpExactly) {
    struct Case {
        int dx, dyUp;
        int packets;
    };
    // The longer of the two motions sets the count, at 254 a packet: 508 takes two, 509 takes
    // three and 32767 takes 130.
    const Case cases[] = {
        {255, 0, 2},  {0, -255, 2},      {508, 0, 2},    {509, 3, 3},      {-1000, 7, 4},
        {3, 2000, 8}, {-2000, -2000, 8}, {720, -600, 3}, {32767, -1, 130},
    };
    // A held button makes the status 83h, which decode expects in every packet of a split motion.
    const MouseButtons held{true, false, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dyUp);
        const Decoded d = decode(encodeMouseMotion(c.dx, c.dyUp, held), mouseStatusByte(held));
        EXPECT_EQ(d.packets, c.packets) << "as few packets as the motion needs";
        EXPECT_EQ(d.dx, c.dx);
        EXPECT_EQ(d.dyUp, c.dyUp);
    }
}

} // namespace
} // namespace miravelt
