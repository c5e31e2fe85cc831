#pragma once
// Serial lines in memory: a host (or a test) puts the bytes a line brings,
// and the machine gets them as from a host line. Nothing waits: a line
// holds what was put, and a wait for more takes what there is.

#include "platform/serial/host_serial_lines.h"

#include <array>
#include <deque>

namespace miravelt {

class MemorySerialLines final : public HostSerialLines {
  public:
    // Gives a port a line.
    void connect(int port);
    // Bytes arriving on a connected port's line; lost on a port without one.
    void put(int port, std::span<const uint8_t> bytes);

    bool connected(int port) const override;
    void setWakeHandler(std::function<void()> wake) override { wake_ = std::move(wake); }
    bool deliver(SerialPorts& ports) override;
    bool pending() const override;
    std::vector<uint8_t> waitAndTake(int port, std::size_t count) override;
    void interrupt() override {}

  private:
    struct Line {
        bool given = false;
        std::deque<uint8_t> inbox;
    };
    std::array<Line, SerialPortCount> lines_{};
    std::function<void()> wake_;
};

} // namespace miravelt
