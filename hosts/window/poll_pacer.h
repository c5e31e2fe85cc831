#pragma once
// How often "is a key waiting?" looks at the host. A span of a fill takes a
// few tens of nanoseconds, reading the clock tens of nanoseconds and pumping
// the event queue talks to the display server: so of a tight loop (the fill
// between two spans) only every PollStride-th question reaches the window
// (the machine counts them, a few microseconds apart). A question that
// reaches it pumps the queue when the input watch says bytes arrived from the
// display server, or else once a millisecond. A key waiting is seen within
// microseconds. Free of SDL for the tests and benchmarks.

#include <cstdint>

namespace miravelt {

class PollPacer {
  public:
    // Questions of the machine for each that reaches the host.
    static constexpr int PollStride = 32;
    static constexpr uint64_t PumpIntervalMs = 1;
    // During long operations the screen is brought up to date this often:
    // enough to watch the work, too seldom to slow it.
    static constexpr uint64_t ShowIntervalMs = 50;

    struct Due {
        bool pump = false;
        bool show = false;
    };

    // `arrivals` counts what the input watch saw arrive (0 without one).
    template <class Clock> Due poll(uint64_t arrivals, Clock&& nowMs) {
        Due due;
        if (arrivals != arrivalsSeen_) {
            arrivalsSeen_ = arrivals;
            due.pump = true;
        }
        const uint64_t now = nowMs();
        if (now - lastPumpMs_ >= PumpIntervalMs) due.pump = true;
        if (due.pump) lastPumpMs_ = now;
        if (now - lastShownMs_ >= ShowIntervalMs) due.show = true;
        return due;
    }

    // The screen was brought up to date (at every wait for input, too).
    void shown(uint64_t nowMs) { lastShownMs_ = nowMs; }
    // The queue was pumped outside the pacer (a wait for input).
    void pumped(uint64_t arrivals, uint64_t nowMs) {
        arrivalsSeen_ = arrivals;
        lastPumpMs_ = nowMs;
    }

  private:
    uint64_t arrivalsSeen_ = 0;
    uint64_t lastPumpMs_ = 0;
    uint64_t lastShownMs_ = 0;
};

} // namespace miravelt
