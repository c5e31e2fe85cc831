#pragma once
// Turns host pointer motion (window points) into mouse counts for the shown
// screen: one count a screen pixel across, two counts a pixel up or down.
// The fractions are kept, so slow motion adds up instead of being lost.
// Free of SDL for the tests.

#include <cmath>

namespace miravelt {

struct MouseCounts {
    int dx = 0;
    int dyUp = 0;
    bool operator==(const MouseCounts&) const = default;
};

class PointerMotion {
  public:
    // How many window points one screen pixel takes across and down.
    void setPixelSize(double pointsAcross, double pointsDown) {
        pointsAcross_ = pointsAcross > 0 ? pointsAcross : 1;
        pointsDown_ = pointsDown > 0 ? pointsDown : 1;
    }

    // Host motion is positive downwards; the mouse's vertical count is positive upwards.
    MouseCounts add(double pointsRight, double pointsDown) {
        restX_ += pointsRight / pointsAcross_;
        restY_ += 2 * pointsDown / pointsDown_;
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
