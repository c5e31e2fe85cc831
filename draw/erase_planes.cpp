/*
 * Zeroes the leading PlaneEraseBytes bytes of one plane, leaving the other planes' bits unchanged.
 */
#include "draw/erase_planes.h"

#include <algorithm>

namespace miravelt {

void erasePlane(DisplayMemory& display, Plane plane) {
    const auto bytes = display.planeBytes(plane).first(PlaneEraseBytes);
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
}

} // namespace miravelt
