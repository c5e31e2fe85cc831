/*
 * Zeroes a fixed leading stretch of one plane, leaving the others unchanged.
 */
#include "draw/erase_planes.h"

#include <algorithm>

namespace miravelt {

void erasePlane(DisplayMemory& display, Plane plane) {
    std::ranges::fill(display.planeBytes(plane).first(PlaneEraseBytes), uint8_t{0});
}

} // namespace miravelt
