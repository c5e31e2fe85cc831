#pragma once
// The serial mouse: its port settings, the receive queue and the button latches.

#include "platform/serial/serial_ports.h"

#include <array>
#include <cstdint>

namespace miravelt {

struct MouseQueue {
    static constexpr uint16_t Capacity = 50;
    std::array<uint8_t, Capacity> ring{};
    uint16_t head = 0;
    uint16_t tail = 0;
    uint16_t count = 0;
};

struct MousePortSettings {
    uint16_t port = 0; // 0 no mouse, 1 to 4 the port
    uint8_t portBase = 0;
    uint8_t interruptVector = 0;
    uint8_t enableMask = 0xFF;
    uint8_t disableBits = 0;
    ReceiveVector savedVector{};
};

struct MouseState {
    MousePortSettings port;
    MouseQueue queue;
    bool escLatch = true;
    bool enterLatch = true;
};

} // namespace miravelt
