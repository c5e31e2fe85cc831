#pragma once
// The serial mouse: port set-up and release, the receive queue, and the event
// input that joins keys and mouse packets into one stream for point input.

#include "platform/serial/mouse_packet_layout.h"

#include <cstdint>
#include <optional>

namespace miravelt {

struct Context;
struct MouseQueue;

void queuePut(MouseQueue& queue, uint8_t byte);
// Waits until the queue holds a byte and takes the oldest.
uint8_t queueGet(Context& ctx);
bool queueHoldsByte(const Context& ctx);

// Install on the port now in ctx.mouse.port; removeMouse does nothing without a mouse.
void installMouse(Context& ctx);
void removeMouse(Context& ctx);

// Waits until a key is waiting or the mouse queue holds a byte.
void waitKeyOrMouseByte(Context& ctx);

struct InputEvent {
    uint16_t code = 0; // a key code, or 0000h for a mouse packet
    int16_t horizontal = 0;
    int16_t vertical = 0; // positive upwards, already halved
    uint8_t status = NoButtonStatus;
};

// A sum of the motion of one or two packets from the queue.
struct PacketMotion {
    uint8_t status;
    int horizontal;
    int vertical;
};
// Skips bytes up to a packet start and takes the packet's four motion bytes.
// Waits for the rest of a packet begun: a script goes on meanwhile, keys wait
// in their buffer; from real-time input the rest must come within about
// 100 ms. Nothing when the queue runs dry first, or the packet is dropped.
std::optional<PacketMotion> takePacket(Context& ctx);

// The one wait of every dialogue: the next key, or the next whole packet from
// the mouse queue, whichever comes first.
struct KeyOrPacket {
    std::optional<uint16_t> key; // empty: the packet
    PacketMotion packet{NoButtonStatus, 0, 0};
};
KeyOrPacket nextKeyOrPacket(Context& ctx);

// Point input's event: a key, or the motion of every packet that is already
// there summed into one.
InputEvent readInputEvent(Context& ctx);

// A button press counts once: true when the button is down and its latch was
// set (the latch is then cleared); a packet showing the button up sets it again.
constexpr bool pressCounts(bool& latch, bool down) {
    if (!down) {
        latch = true;
        return false;
    }
    if (!latch) return false;
    latch = false;
    return true;
}

// After an operation at a point: under the Continuous brush the middle button,
// still held, gives the next Enter with the next motion.
void rearmEnterLatch(Context& ctx);

// Halves the vertical count: two counts make one pixel.
constexpr int halveVertical(int v) { return v >= 0 ? (v + 1) >> 1 : (v - 1) >> 1; }

} // namespace miravelt
