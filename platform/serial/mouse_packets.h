#pragma once
// Mouse Systems packets (layout in platform/serial/mouse_packet_layout.h), as a host
// turns pointer motion and buttons into bytes for the mouse's serial line.

#include "platform/serial/mouse_packet_layout.h"

#include <cstdint>
#include <vector>

namespace miravelt {

struct MouseButtons {
    bool left = false;
    bool middle = false;
    bool right = false;
    bool operator==(const MouseButtons&) const = default;
};

// The largest motion one signed byte carries; -128 is left out so that every
// byte has a positive twin.
inline constexpr int MouseMotionByteLimit = 127;

uint8_t mouseStatusByte(MouseButtons buttons);

// The packets for a motion with the buttons as they are. A move too large for
// one packet is spread evenly over as many packets as it needs; no motion at
// all still gives one packet, which reports the buttons.
std::vector<uint8_t> encodeMouseMotion(int dx, int dyUp, MouseButtons buttons);

} // namespace miravelt
