#pragma once
// Host lines behind the serial ports, as the machine and its hosts see them:
// what a line brings waits in the port's inbox until a host hands it to the
// ports, as the port's receive interrupt would deliver it. The host's own
// lines (a tty, a pseudo-terminal, a FIFO) and lines in memory both serve.

#include "platform/serial/serial_ports.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace miravelt {

class HostSerialLines {
  public:
    virtual ~HostSerialLines() = default;

    // True for a port given a line, also after the line closed.
    virtual bool connected(int port) const = 0;
    // Bits 8 to 11 of the configuration word for the ports with a line.
    uint16_t portBits() const {
        uint16_t bits = 0;
        for (int port = 1; port <= SerialPortCount; ++port)
            if (connected(port)) bits = static_cast<uint16_t>(bits | (0x0100 << (port - 1)));
        return bits;
    }
    // Runs (perhaps on another thread) whenever bytes arrived or a line
    // closed. Once this returns, the handler it replaced runs no more.
    virtual void setWakeHandler(std::function<void()> wake) = 0;
    // Hands everything that has arrived to the ports; true when a byte reached
    // a vector. Bytes for a port without a vector are lost there.
    virtual bool deliver(SerialPorts& ports) = 0;
    // True when bytes have arrived that deliver has not handed on yet.
    virtual bool pending() const = 0;
    // Waits until `count` bytes of the port's line have arrived, the line is
    // gone, or interrupt is called; then takes up to `count` of them. A
    // script reads its lines so, in the script's order.
    virtual std::vector<uint8_t> waitAndTake(int port, std::size_t count) = 0;
    // Ends every wait, now and from now on (the run is to end).
    virtual void interrupt() = 0;
};

} // namespace miravelt
