#pragma once
// The grabbed pointer's motion and buttons as the reports the mouse sends,
// handed to the line one at a time. The program joins every packet it finds
// waiting into one event with the last packet's buttons, so a press and its
// release put on the line together (a quick click between two looks at the
// pointer) would reach it as neither. Here each change of the buttons is a
// report of its own, and the motion before it another, and the host hands
// on the next report only when the program waits for input, that is when it
// has read the last one. Free of SDL, and all inline, for the tests.

#include "hosts/common/pointer_motion.h"
#include "platform/serial/mouse_packets.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace miravelt {

class PointerReports {
  public:
    // Reports not yet handed on beyond this many are dropped, oldest first,
    // as a mouse's bytes are when the program reads none for long.
    static constexpr std::size_t MaxWaiting = 256;

    // Nothing waiting, every button up (a new grab).
    void reset();
    // Motion with the buttons as they are now.
    void move(PixelSteps steps);
    // A change of the buttons: the motion so far goes first, with the old ones.
    void setButtons(MouseButtons next);
    MouseButtons buttons() const { return buttons_; }
    bool waiting() const { return !queued_.empty() || moving_ != PixelSteps{}; }

    // The packets of the next report, or none. A release of the right button
    // with no button left down and no motion would say nothing the program
    // reads (it only re-arms the buttons), leaving the anchor fixed until the
    // next motion: it moves one count right, and the next report one back.
    std::vector<uint8_t> next();

  private:
    struct Report {
        PixelSteps motion;
        MouseButtons buttons;
    };
    void queue(Report report);

    std::deque<Report> queued_; // changes of the buttons and the motion before each
    PixelSteps moving_{};       // motion since the last change, with buttons_
    MouseButtons buttons_{};
    MouseButtons handedOn_{}; // the buttons of the last report handed on
};

inline void PointerReports::reset() {
    queued_.clear();
    moving_ = {};
    buttons_ = {};
    handedOn_ = {};
}

inline void PointerReports::move(PixelSteps steps) {
    moving_.right += steps.right;
    moving_.up += steps.up;
}

inline void PointerReports::queue(Report report) {
    if (queued_.size() >= MaxWaiting) queued_.pop_front();
    queued_.push_back(report);
}

inline void PointerReports::setButtons(MouseButtons next) {
    if (next == buttons_) return;
    if (moving_ != PixelSteps{}) queue({moving_, buttons_});
    moving_ = {};
    buttons_ = next;
    queue({{}, next});
}

inline std::vector<uint8_t> PointerReports::next() {
    Report report;
    if (!queued_.empty()) {
        report = queued_.front();
        queued_.pop_front();
    } else if (moving_ != PixelSteps{}) {
        report = {moving_, buttons_};
        moving_ = {};
    } else {
        return {};
    }
    if (report.buttons == MouseButtons{} && report.motion == PixelSteps{} && handedOn_.right) {
        report.motion.right = 1;
        queued_.push_front({{-1, 0}, report.buttons});
    }
    handedOn_ = report.buttons;
    // The pixels gathered go as one motion: its packets reach the program
    // together, and it halves their sum.
    const MouseCounts counts = countsFor(report.motion);
    return encodeMouseMotion(counts.dx, counts.dyUp, report.buttons);
}

} // namespace miravelt
