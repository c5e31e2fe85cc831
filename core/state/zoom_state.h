#pragma once
// What the Zoom command keeps while its magnified window is on the screen.

#include "display/geometry.h"
#include "display/strip_geometry.h"

#include <cstdint>

namespace miravelt {

// The half of the screen the window opens on: always the other one than the source's.
enum class ZoomSide : uint8_t { Left, Right };

struct ZoomState {
    // Set during the pixel edit: F1 and the Icons command do nothing meanwhile.
    bool active = false;
    // The source block's top-right pixel, fixed for the whole pixel edit.
    Point source{};
    ZoomSide side = ZoomSide::Right;
    // The cursor lies inside the source block; the FatPixel under it.
    bool inside = false;
    Point fatPixel{};
    // The rows the frames were drawn within, so that they are taken away
    // exactly, also when the strip was shown or hidden meanwhile.
    RowRange frameRows{0, 299};
};

} // namespace miravelt
