#include "core/mouse.h"

#include "core/context.h"

namespace miravelt {

void queuePut(MouseQueue& queue, uint8_t byte) {
    if (queue.count >= MouseQueue::Capacity) return; // full: the byte is lost
    queue.ring[queue.tail] = byte;
    queue.tail = static_cast<uint16_t>((queue.tail + 1) % MouseQueue::Capacity);
    ++queue.count;
}

bool queueHoldsByte(const Context& ctx) { return ctx.mouse.queue.count != 0; }

uint8_t queueGet(Context& ctx) {
    MouseQueue& q = ctx.mouse.queue;
    while (q.count == 0) {
        if (ctx.machine.shutdownRequested()) return NoButtonStatus;
        ctx.machine.waitForInput();
    }
    const uint8_t byte = q.ring[q.head];
    q.head = static_cast<uint16_t>((q.head + 1) % MouseQueue::Capacity);
    --q.count;
    return byte;
}

void waitKeyOrMouseByte(Context& ctx) {
    while (!ctx.machine.keyWaiting() && !queueHoldsByte(ctx)) ctx.machine.waitForInput();
}

void rearmEnterLatch(Context& ctx) {
    if (ctx.system.brushMode == BrushModeKind::Continuous) ctx.mouse.enterLatch = true;
}

void installMouse(Context& ctx) {
    MousePortSettings& port = ctx.mouse.port;
    ctx.mouse.queue = MouseQueue{};
    // The vector the port had is kept to be put back by removeMouse.
    MouseQueue* queue = &ctx.mouse.queue;
    port.savedVector =
        ctx.machine.serial.exchangeVector(port.port, [queue](uint8_t b) { queuePut(*queue, b); });
    ctx.machine.serial.configureForMouse(port.port);
    ctx.machine.serial.setLineMasked(port.port, false);
}

void removeMouse(Context& ctx) {
    MousePortSettings& port = ctx.mouse.port;
    if (port.port == 0) return;
    ctx.machine.serial.setLineMasked(port.port, true);
    ctx.machine.serial.exchangeVector(port.port, std::move(port.savedVector));
    port.savedVector = {};
    port.port = 0;
}

namespace {
int signedByte(uint8_t b) { return static_cast<int8_t>(b); }

// Waits for the four motion bytes of a packet whose start byte has been taken.
// Keys typed meanwhile wait in the keyboard buffer and act after the packet.
// Real-time input gives the rest a short time, so that a packet cut short on
// the line never holds the program up; then the packet is dropped (its bytes
// still queued are skipped up to the next start byte).
bool takeMotionBytes(Context& ctx, int& horizontal, int& vertical) {
    ctx.machine.beginPacketWait();
    while (ctx.mouse.queue.count < 4)
        if (!ctx.machine.waitForPacketRest()) return false;
    horizontal += signedByte(queueGet(ctx));
    vertical += signedByte(queueGet(ctx));
    horizontal += signedByte(queueGet(ctx));
    vertical += signedByte(queueGet(ctx));
    return true;
}
} // namespace

std::optional<PacketMotion> takePacket(Context& ctx) {
    while (queueHoldsByte(ctx)) {
        const uint8_t status = queueGet(ctx);
        if (!isPacketStart(status)) continue;
        PacketMotion m{status, 0, 0};
        if (!takeMotionBytes(ctx, m.horizontal, m.vertical)) return std::nullopt;
        return m;
    }
    return std::nullopt;
}

KeyOrPacket nextKeyOrPacket(Context& ctx) {
    for (;;) {
        if (ctx.machine.keyWaiting()) return {ctx.machine.readKey()};
        if (!queueHoldsByte(ctx)) {
            ctx.machine.waitForInput();
            continue;
        }
        if (const auto packet = takePacket(ctx)) return {std::nullopt, *packet};
    }
}

InputEvent readInputEvent(Context& ctx) {
    for (;;) {
        const KeyOrPacket got = nextKeyOrPacket(ctx);
        if (got.key) return InputEvent{*got.key};
        uint8_t status = got.packet.status;
        int horizontal = got.packet.horizontal, vertical = got.packet.vertical;
        // Packets already waiting join the first one. One that never becomes
        // whole is dropped alone: the packets before it still count.
        while (queueHoldsByte(ctx)) {
            const uint8_t next = queueGet(ctx);
            if (!isPacketStart(next)) break; // dropped; the status stays the last packet's
            if (!takeMotionBytes(ctx, horizontal, vertical)) break;
            status = next;
        }
        if (status == NoButtonStatus && horizontal == 0 && vertical == 0) {
            ctx.mouse.escLatch = true;
            ctx.mouse.enterLatch = true;
            continue;
        }
        return InputEvent{0, static_cast<int16_t>(horizontal), static_cast<int16_t>(halveVertical(vertical)),
                          status};
    }
}

} // namespace miravelt
