/*
 * Keeps the state of each port and hands arriving bytes to the routine set as its vector. Ports
 * are numbered from 1, and every method looks its port up through find or repeats that range
 * check, so a number out of range changes nothing and reads as masked and not set up for the
 * mouse.
 */
#include "platform/serial/serial_ports.h"

#include <utility>

namespace miravelt {

SerialPorts::Port* SerialPorts::find(int port) {
    return port >= 1 && port <= SerialPortCount ? &ports_[static_cast<std::size_t>(port - 1)] : nullptr;
}
const SerialPorts::Port* SerialPorts::find(int port) const {
    return port >= 1 && port <= SerialPortCount ? &ports_[static_cast<std::size_t>(port - 1)] : nullptr;
}

ReceiveVector SerialPorts::exchangeVector(int port, ReceiveVector vector) {
    Port* p = find(port);
    if (!p) return {};
    return std::exchange(p->vector, std::move(vector));
}

void SerialPorts::setLineMasked(int port, bool masked) {
    if (Port* p = find(port)) p->masked = masked;
}

bool SerialPorts::lineMasked(int port) const {
    const Port* p = find(port);
    return !p || p->masked;
}

void SerialPorts::configureForMouse(int port) {
    if (Port* p = find(port)) p->mouseFormat = true;
}

bool SerialPorts::configuredForMouse(int port) const {
    const Port* p = find(port);
    return p && p->mouseFormat;
}

bool SerialPorts::receive(int port, std::span<const uint8_t> bytes) {
    Port* p = find(port);
    // Port 1 tests 0x0100 and port 4 tests 0x0100 << 3 = 0x0800. The range is checked first, so
    // the shift count is never negative.
    const bool fitted = port >= 1 && port <= SerialPortCount && (fitted_ & (0x0100 << (port - 1)));
    if (!p || !fitted || p->masked || !p->vector || !p->mouseFormat) return false;
    for (uint8_t b : bytes) p->vector(b);
    return true;
}

} // namespace miravelt
