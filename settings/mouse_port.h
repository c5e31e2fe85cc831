#pragma once
// The serial port the mouse is on: the ports the machine has, and moving the
// mouse from one port to another.

#include <array>
#include <cstdint>

namespace miravelt {

struct Context;

// One row a port: the equipment bit of the configuration word, and what the
// mouse driver programs (port base, interrupt vector, the controller line's
// enable mask and disable bits).
struct MousePortRow {
    uint16_t equipmentBit;
    uint8_t portBase;
    uint8_t interruptVector;
    uint8_t controllerInput;
    uint8_t enableMask;
    uint8_t disableBits;
};

// clang-format off
inline constexpr std::array<MousePortRow, 4> MousePortTable = {{
    // bit     base  vector input enable disable
    {0x0100, 0xE0, 0x40, 0, 0xFE, 0x01},
    {0x0200, 0xE8, 0x41, 1, 0xFD, 0x02},
    {0x0400, 0xF0, 0x42, 2, 0xFB, 0x04},
    {0x0800, 0xF8, 0x44, 4, 0xEF, 0x10},
}};
// clang-format on

// True when the configuration word says port 1 to 4 is installed.
bool serialPortInstalled(const Context& ctx, uint16_t port);

// Moves the mouse to port 1 to 4: the old port's handler is removed before the
// new one is installed. False, and the mouse left as it was, for a port that is
// not installed.
bool switchMousePort(Context& ctx, uint16_t port);

} // namespace miravelt
