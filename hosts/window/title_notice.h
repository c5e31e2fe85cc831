#pragma once
// A notice in the window's title for a few seconds, in front of the title it
// has ("Printed to MIRAVELT-20250101-120000.PRN - NAME - MIRAVELT"), and then
// the title as it was: the program's screen is the TIPC's and is never written
// into. Free of SDL: the host gives the time, in milliseconds.

#include <algorithm>
#include <cstdint>
#include <string>

namespace miravelt {

class TitleNotice {
  public:
    static constexpr uint64_t ShownMs = 5000;

    // The title to show from now on; a notice shown before gives way to this one.
    std::string show(const std::string& notice, const std::string& title, uint64_t nowMs) {
        untilMs_ = nowMs + ShownMs;
        shown_ = true;
        return notice + " - " + title;
    }
    // True, once, when the notice has been shown its time: the title goes back.
    bool expire(uint64_t nowMs) {
        if (!shown_ || nowMs < untilMs_) return false;
        shown_ = false;
        return true;
    }
    // The longest a wait for input may last before the title must go back.
    uint64_t msLeft(uint64_t nowMs, uint64_t longest) const {
        if (!shown_) return longest;
        return nowMs >= untilMs_ ? 0 : std::min(longest, untilMs_ - nowMs);
    }

  private:
    bool shown_ = false;
    uint64_t untilMs_ = 0;
};

} // namespace miravelt
