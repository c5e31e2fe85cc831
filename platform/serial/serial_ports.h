#pragma once
// The four serial ports of the TIPC as the program sees them: each port has an
// interrupt vector (the routine called for every received byte), a line in the
// interrupt controller that is masked or not, and a controller that is set up
// for a line format. A byte reaches the vector only while the port's line is
// unmasked and a vector is set; otherwise it is lost.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace miravelt {

using ReceiveVector = std::function<void(uint8_t)>;

inline constexpr int SerialPortCount = 4;

class SerialPorts {
  public:
    // Which ports are fitted, as bits 8 to 11 of the configuration word.
    explicit SerialPorts(uint16_t fittedPortBits = 0x0100) : fitted_(fittedPortBits) {}

    uint16_t configurationWord() const { return fitted_; }

    // Sets a port's vector and gives back the one it held.
    ReceiveVector exchangeVector(int port, ReceiveVector vector);
    void setLineMasked(int port, bool masked);
    bool lineMasked(int port) const;
    // Programs the port's controller for the mouse: 1200 bits per second, 8 data
    // bits, no parity, one stop bit, an interrupt for every received byte.
    void configureForMouse(int port);
    bool configuredForMouse(int port) const;

    // Host side: bytes arriving on a port's line. True when they reached a vector.
    bool receive(int port, std::span<const uint8_t> bytes);

  private:
    struct Port {
        ReceiveVector vector;
        bool masked = true;
        bool mouseFormat = false;
    };
    Port* find(int port);
    const Port* find(int port) const;

    uint16_t fitted_;
    std::array<Port, SerialPortCount> ports_{};
};

} // namespace miravelt
