#pragma once
// Erasing one bit plane of the whole picture.

#include "platform/video/display_memory.h"

namespace miravelt {

// The plane's first 16,100 words: the Canvas, the strip save area after it,
// and the unused bytes up to 32,200. Erasing a plane takes one primary out of
// every colour of the picture (the red plane turns white into cyan).
inline constexpr int PlaneEraseBytes = 32200;
static_assert(PlaneEraseBytes <= static_cast<int>(PlaneWindowBytes));

void erasePlane(DisplayMemory& display, Plane plane);

} // namespace miravelt
