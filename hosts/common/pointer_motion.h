#pragma once
// Turns host pointer motion (window points) into whole screen pixels moved,
// and those into mouse counts. The fractions are kept, so slow motion adds up
// instead of being lost. Free of SDL for the tests.

#include <cmath>

namespace miravelt {

// Whole screen pixels: right and up positive.
struct PixelSteps {
    int right = 0;
    int up = 0;
    bool operator==(const PixelSteps&) const = default;
};

struct MouseCounts {
    int dx = 0;
    int dyUp = 0;
    bool operator==(const MouseCounts&) const = default;
};

// One count a pixel across. Up and down the program halves the counts of a
// motion, rounding an odd count away from zero and taking an even count down
// one pixel further (2 counts are 1 pixel up but 2 down): n pixels either way
// take 2n - 1 counts, which the halving gives back exactly, so moving down and
// up again comes back to the same row.
constexpr MouseCounts countsFor(PixelSteps s) {
    return {s.right, 2 * s.up - (s.up > 0 ? 1 : 0) + (s.up < 0 ? 1 : 0)};
}

class PointerMotion {
  public:
    // How many window points one screen pixel takes across and down.
    void setPixelSize(double pointsAcross, double pointsDown) {
        pointsAcross_ = pointsAcross > 0 ? pointsAcross : 1;
        pointsDown_ = pointsDown > 0 ? pointsDown : 1;
    }

    // Host motion is positive downwards; the mouse's is positive upwards.
    PixelSteps add(double pointsRight, double pointsDown) {
        restX_ += pointsRight / pointsAcross_;
        restY_ += pointsDown / pointsDown_;
        const double wholeX = std::trunc(restX_);
        const double wholeY = std::trunc(restY_);
        restX_ -= wholeX;
        restY_ -= wholeY;
        return {static_cast<int>(wholeX), -static_cast<int>(wholeY)};
    }

    void forgetFractions() { restX_ = restY_ = 0; }

  private:
    double pointsAcross_ = 1;
    double pointsDown_ = 1;
    double restX_ = 0;
    double restY_ = 0;
};

} // namespace miravelt
