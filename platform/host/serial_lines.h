#pragma once
// Host serial lines behind the emulated serial ports: a tty (a built-in or USB
// serial port), a pseudo-terminal or a FIFO. A line is set to the mouse's
// format (1200 bits per second, 8 data bits, no parity, one stop bit, raw).
// For the window a line is read on a thread of its own, so the program never
// blocks on it: what it brings waits in the port's inbox until a host hands it
// to the port, as the port's receive interrupt would deliver it. For a script
// a line is read only when the script asks for its bytes, and no further than
// it asks, so that what each directive gets follows from the bytes on the
// line alone, never from how fast they came.
//
// A line that closes or fails is reported once and then brings nothing more;
// the port stays fitted, as a port with its mouse unplugged would.

#include "platform/serial/host_serial_lines.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace miravelt {

class SerialLines final : public HostSerialLines {
  public:
    // Where a line's later failure is told; standard error when empty.
    using Report = std::function<void(const std::string&)>;
    enum class Reading : uint8_t { OnThread, WhenAsked };
    explicit SerialLines(Reading reading = Reading::OnThread, Report report = {});
    // Stops the reader and closes every line.
    ~SerialLines();
    SerialLines(const SerialLines&) = delete;
    SerialLines& operator=(const SerialLines&) = delete;

    // Connects port 1 to 4 to a host device. False, with the reason, for a
    // device that cannot be opened or set up, or that is no serial line.
    bool connect(int port, const std::filesystem::path& device, std::string& error);
    bool connected(int port) const override;
    // The wake handler runs on the reader thread.
    void setWakeHandler(std::function<void()> wake) override;
    bool deliver(SerialPorts& ports) override;
    bool pending() const override;
    // Waits until `count` bytes of the port's line have arrived, the line is
    // gone, or interrupt is called; gives how many are there.
    std::size_t waitFor(int port, std::size_t count);
    // WhenAsked: reads the line itself, until then.
    std::vector<uint8_t> waitAndTake(int port, std::size_t count) override;
    void interrupt() override;

    // Most bytes a line keeps before a host takes them; more are lost, as in
    // an overrun. At 1200 bits per second this is minutes of mouse reports.
    static constexpr std::size_t InboxCapacity = 16384;

  private:
    struct Line {
        int fd = -1;
        bool given = false;
        std::string name;
        std::deque<uint8_t> inbox;
    };
    Line* find(int port);
    const Line* find(int port) const;
    void waitLocked(std::unique_lock<std::mutex>& lock, Line& line, int port, std::size_t count);
    // WhenAsked: reads the line until its inbox holds `count` bytes.
    void readUntil(std::unique_lock<std::mutex>& lock, Line& line, int port, std::size_t count);
    bool makeStopPipe();
    void startReader();
    void readLoop();
    // Reads what a line has, until its inbox holds `limit` bytes; false when
    // it closed or failed (reported).
    bool drain(Line& line, int port, std::size_t limit);
    void lose(Line& line, int port, const std::string& why);

    Reading reading_;
    Report report_;
    std::array<Line, SerialPortCount> lines_{};
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    // Held while the wake handler runs or is replaced.
    std::mutex wakeMutex_;
    std::function<void()> wake_;
    bool interrupted_ = false;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::thread reader_;
};

} // namespace miravelt
