/*
 * Holds a queue of bytes for each port. put() fills it and calls the wake handler; deliver()
 * empties all the queues into the serial ports, while waitAndTake() takes from the front of one.
 * Ports count from 1 and the array from 0, so an index is tested before use.
 */
#include "platform/memory/memory_serial_lines.h"

#include <algorithm>

namespace miravelt {

namespace {
bool validPort(int port) { return port >= 1 && port <= SerialPortCount; }
} // namespace

void MemorySerialLines::connect(int port) {
    if (validPort(port)) lines_[static_cast<std::size_t>(port - 1)].given = true;
}

void MemorySerialLines::put(int port, std::span<const uint8_t> bytes) {
    if (!connected(port)) return;
    auto& inbox = lines_[static_cast<std::size_t>(port - 1)].inbox;
    inbox.insert(inbox.end(), bytes.begin(), bytes.end());
    // Called after the insert, so the handler finds the bytes pending.
    if (wake_) wake_();
}

bool MemorySerialLines::connected(int port) const {
    return validPort(port) && lines_[static_cast<std::size_t>(port - 1)].given;
}

bool MemorySerialLines::deliver(SerialPorts& ports) {
    bool reached = false;
    for (int port = 1; port <= SerialPortCount; ++port) {
        auto& inbox = lines_[static_cast<std::size_t>(port - 1)].inbox;
        if (inbox.empty()) continue;
        const std::vector<uint8_t> bytes(inbox.begin(), inbox.end());
        // Cleared before receive(), so bytes put during that call stay for the next delivery.
        inbox.clear();
        // With a short-circuiting || the later ports would get nothing once one had reached.
        reached |= ports.receive(port, bytes);
    }
    return reached;
}

bool MemorySerialLines::pending() const {
    return std::any_of(lines_.begin(), lines_.end(), [](const Line& line) { return !line.inbox.empty(); });
}

std::vector<uint8_t> MemorySerialLines::waitAndTake(int port, std::size_t count) {
    if (!connected(port)) return {};
    auto& inbox = lines_[static_cast<std::size_t>(port - 1)].inbox;
    // Asked for 5 with 3 queued, it returns 3 at once.
    const std::size_t n = std::min(count, inbox.size());
    std::vector<uint8_t> bytes(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(n));
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(n));
    return bytes;
}

} // namespace miravelt
