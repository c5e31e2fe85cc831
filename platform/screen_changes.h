#pragma once
// The screen kept up to date with display memory at the cost of what changed:
// a copy of the display bytes last rendered is compared with the display, and
// only the pixel rows whose plane bytes or text changed are rendered again.

#include "platform/screen_renderer.h"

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

class ScreenChanges {
  public:
    // Brings the frame up to date with the display; gives the bands of rows
    // that changed, top to bottom (all of them the first time).
    std::span<const RowBand> update(std::span<const uint8_t> displayBytes);

    // The frame as last brought up to date, 720 x 300.
    std::span<const uint32_t> frame() const { return frame_; }

  private:
    std::vector<uint8_t> rendered_;
    std::vector<uint32_t> frame_ = std::vector<uint32_t>(ScreenPixels, 0);
    std::vector<RowBand> bands_;
};

} // namespace miravelt
