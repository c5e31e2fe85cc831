/*
 * Turns a pointer motion and button state into serial packets. encodeMouseMotion picks a packet
 * count that fits the larger axis, then share splits both axes over two halves per packet. The
 * pieces add up to the motion given.
 */
#include "platform/serial/mouse_packets.h"

#include <algorithm>
#include <cstdlib>

namespace miravelt {

namespace {

constexpr int PacketMotionLimit = 2 * MouseMotionByteLimit;

int packetsFor(int motion) {
    const int size = std::abs(motion);
    // Rounds up: 254 needs one packet, 255 two, and 0 none.
    return (size + PacketMotionLimit - 1) / PacketMotionLimit;
}

// Piece `index` of `total` cut into `parts` pieces that differ by at most one;
// the larger pieces come first so that the pointer starts moving at once.
int share(int total, int parts, int index) {
    // Division truncates towards zero, so -7 in 4 parts gives whole -1 and rest 3: -2, -2, -2, -1.
    const int whole = total / parts;
    const int rest = std::abs(total % parts);
    const int sign = total < 0 ? -1 : 1;
    return whole + (index < rest ? sign : 0);
}

uint8_t motionByte(int motion) { return static_cast<uint8_t>(static_cast<int8_t>(motion)); }

} // namespace

uint8_t mouseStatusByte(MouseButtons buttons) {
    return static_cast<uint8_t>(PacketStartBits | (buttons.left ? 0 : LeftButtonBit) |
                                (buttons.middle ? 0 : MiddleButtonBit) |
                                (buttons.right ? 0 : RightButtonBit));
}

std::vector<uint8_t> encodeMouseMotion(int dx, int dyUp, MouseButtons buttons) {
    // A dx of 300 takes 2 packets and so 4 pieces of 75, each within 127.
    const int packets = std::max({1, packetsFor(dx), packetsFor(dyUp)});
    const int halves = 2 * packets;
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(packets * MousePacketBytes));
    for (int p = 0; p < packets; ++p) {
        bytes.push_back(mouseStatusByte(buttons));
        for (int half = 2 * p; half < 2 * p + 2; ++half) {
            bytes.push_back(motionByte(share(dx, halves, half)));
            bytes.push_back(motionByte(share(dyUp, halves, half)));
        }
    }
    return bytes;
}

} // namespace miravelt
