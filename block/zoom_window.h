#pragma once
// The Zoom command's magnified window: a 48 x 25 source block shown four times
// as large, each source pixel a FatPixel (a 3 x 3 square in a 4 x 4 cell), on
// the half of the screen the source is not on.
//
// The area under the window is kept in the BlockBuffer while the window is
// open, three plane images one after the other, 103 rows of 14 words packed:
//
//   offset   size    content
//   0        2,884   blue plane, rows 98 to 200, 28 bytes a row
//   2,884    2,884   red plane
//   5,768    2,884   green plane

#include "core/mark_ledger.h"
#include "core/state/zoom_state.h"
#include "display/geometry.h"

#include <cstddef>

namespace miravelt {

struct Context;

inline constexpr int ZoomSourceWidth = 48;
inline constexpr int ZoomSourceHeight = 25;
inline constexpr int ZoomCell = 4;
inline constexpr int ZoomWindowFirstRow = 100;
inline constexpr int ZoomSavedFirstRow = 98;
inline constexpr int ZoomSavedRows = 103;
inline constexpr int ZoomSavedRowBytes = 28;                                          // 14 words, 224 columns
inline constexpr std::size_t ZoomSavedPlaneBytes = ZoomSavedRows * ZoomSavedRowBytes; // 2,884

struct ZoomSideGeometry {
    int windowFirstColumn;   // Wx: the first column of the first FatPixel
    int firstFatPixelOffset; // plane byte offset of that FatPixel's first word
    int frameLeft;           // Fx: the window frame's left column
    int savedFirstColumn;    // the saved area's first column
};

// clang-format off
inline constexpr ZoomSideGeometry ZoomLeft  {64,  9208, 62,  48};  // row 100, byte 8
inline constexpr ZoomSideGeometry ZoomRight {464, 9258, 462, 448}; // row 100, byte 58
// clang-format on

constexpr const ZoomSideGeometry& zoomGeometry(ZoomSide side) {
    return side == ZoomSide::Left ? ZoomLeft : ZoomRight;
}

// The window opens on the right for a source whose right column is at most 384.
constexpr ZoomSide zoomSideFor(int sourceRight) {
    return sourceRight <= 384 ? ZoomSide::Right : ZoomSide::Left;
}

// Whether the window may open over the source whose top-right pixel is the
// cursor: the source lies on the Canvas and the BlockBuffer holds the area.
bool zoomWindowFits(const Context& ctx);

// The window open over the source whose top-right pixel is the cursor, for as
// long as this lives or until close(); only where zoomWindowFits. Opening
// keeps the area in the BlockBuffer, clears it, draws both frames and the
// FatPixels; closing takes the frames away and puts the area back as it was.
class ZoomWindow {
  public:
    explicit ZoomWindow(Context& ctx);
    ~ZoomWindow() { close(); }
    ZoomWindow(const ZoomWindow&) = delete;
    ZoomWindow& operator=(const ZoomWindow&) = delete;

    void close();

  private:
    Context& ctx_;
    // From before the area is taken until it is back, the area is not in the planes.
    HeldMark mark_;
    bool open_ = true;
};

// The window frame and the source frame, one pixel outside the source, by XOR
// in all three planes; the same call again takes them away. Lines leave out
// their end points, so every corner is inverted once.
void toggleZoomFrames(Context& ctx);

// The point callback of the pixel edit: while the cursor is inside the source,
// the outline of the 5 x 5 square around its FatPixel, by XOR.
void toggleZoomBox(Context& ctx);

// Enter in the pixel edit: the pixel under the cursor and its FatPixel take
// CurrentColor. Nothing happens with the cursor outside the source.
void editZoomPixel(Context& ctx);

} // namespace miravelt
