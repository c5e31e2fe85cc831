#pragma once
// The 720 x 300 screen scaled to the size it is shown at (the 4:3 view of a
// window, a screenshot), in software.
//
//   Nearest  every screen pixel a whole block of view pixels in its own
//            colour; blocks differ by one pixel in size where the view is not
//            a whole multiple of the screen (rows of 3 and 4 at 1080 high).
//   Sharp    whole factors first, then the remaining fraction smoothed, as a
//            graphics card scales a texture linearly: even rows, but blended
//            colours at their edges.

#include "platform/video/screen_changes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace miravelt {

enum class ScreenFilter : uint8_t { Nearest, Sharp };

// Nearest's rule along one axis, for any image shown at any size: the source
// pixel under the centre of view pixel d when sourceSize pixels fill viewSize.
constexpr int nearestSourcePixel(int d, int viewSize, int sourceSize) {
    const int64_t view = viewSize > 1 ? viewSize : 1;
    const int64_t at = (2 * int64_t{d} + 1) * sourceSize / (2 * view);
    return static_cast<int>(at < sourceSize - 1 ? at : sourceSize - 1);
}

class ScreenScaler {
  public:
    // The view's size in pixels and the filter; the maps are made again only
    // when one changes.
    void setView(int width, int height, ScreenFilter filter);
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels x to x + w - 1 of view rows y to y + h - 1.
    struct Area {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool operator==(const Area&) const = default;
    };
    Area whole() const { return {0, 0, width_, height_}; }
    // The view pixels that show a rectangle of the screen (with Sharp, the
    // pixels blended with it too); empty when none do.
    Area viewAreaOf(ScreenRect screen) const;

    // Writes an area of the scaled frame; `view` is the view's top left
    // pixel, `pitch` the pixels from one view row to the next.
    void scale(std::span<const uint32_t> frame, Area area, uint32_t* view, int pitch) const;

    // The whole view as one picture, width() x height().
    std::vector<uint32_t> scaled(std::span<const uint32_t> frame) const;

  private:
    // One view pixel's source along one axis: a, or a blended with b by
    // weight / 256.
    struct Tap {
        uint16_t a = 0;
        uint16_t b = 0;
        uint16_t weight = 0;
        bool operator==(const Tap&) const = default;
    };
    static std::vector<Tap> taps(int viewSize, int screenSize, ScreenFilter filter);
    // The view pixels [first, end) along one axis whose taps reach screen
    // pixels [from, to).
    static RowBand touching(const std::vector<Tap>& taps, int from, int to);
    void scaleRow(const uint32_t* screenRow, int from, int to, uint32_t* out) const;

    int width_ = 0;
    int height_ = 0;
    ScreenFilter filter_ = ScreenFilter::Nearest;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

} // namespace miravelt
