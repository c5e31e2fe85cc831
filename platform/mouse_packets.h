#pragma once
// The five-byte packets of a Mouse Systems serial mouse, as a host turns
// pointer motion and buttons into bytes for the mouse's serial line.
//
//   byte 1  1000 0LMR  a button bit is 0 while that button is held down
//   byte 2  horizontal motion, signed, positive to the right
//   byte 3  vertical motion, signed, positive upwards
//   byte 4  horizontal motion since byte 2
//   byte 5  vertical motion since byte 3
//
// One count is one screen pixel across; two counts are one pixel up or down.

#include <cstdint>
#include <vector>

namespace miravelt {

struct MouseButtons {
    bool left = false;
    bool middle = false;
    bool right = false;
    bool operator==(const MouseButtons&) const = default;
};

inline constexpr int MousePacketBytes = 5;
// The largest motion one signed byte carries; -128 is left out so that every
// byte has a positive twin.
inline constexpr int MouseMotionByteLimit = 127;

uint8_t mouseStatusByte(MouseButtons buttons);

// The packets for a motion with the buttons as they are. A move too large for
// one packet is spread evenly over as many packets as it needs; no motion at
// all still gives one packet, which reports the buttons.
std::vector<uint8_t> encodeMouseMotion(int dx, int dyUp, MouseButtons buttons);

} // namespace miravelt
