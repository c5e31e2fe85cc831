#pragma once
// The screen kept up to date with display memory at the cost of what changed:
// a copy of the display bytes last rendered is compared with the display, the
// pixel rows whose plane bytes or text changed are rendered again, and what
// changed is told as rectangles of the screen, so that a window sends on no
// more than that. The screen is cut into columns of 48 pixels (three plane
// words); a rectangle is a run of rows in which one column, or several side
// by side alike, changed.

#include "platform/video/screen_renderer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace miravelt {

// Pixel rows first to end - 1.
struct RowBand {
    int first = 0;
    int end = 0;
    bool operator==(const RowBand&) const = default;
};

// Screen pixels x to x + w - 1 of rows y to y + h - 1.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ScreenRect&) const = default;
};

inline constexpr int ChangeColumnWidth = 48;
inline constexpr int ChangeColumns = ScreenWidth / ChangeColumnWidth; // 15

class ScreenChanges {
  public:
    // Brings the frame up to date with the display; gives the rectangles that
    // changed, each pixel in at most one (the whole screen the first time).
    std::span<const ScreenRect> update(std::span<const uint8_t> displayBytes);

    // The frame as last brought up to date, 720 x 300.
    std::span<const uint32_t> frame() const { return frame_; }

  private:
    std::vector<uint8_t> rendered_;
    std::vector<uint32_t> frame_ = std::vector<uint32_t>(ScreenPixels, 0);
    std::vector<ScreenRect> rects_;
};

} // namespace miravelt
