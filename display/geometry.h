#pragma once
#include <cstdint>

namespace miravelt {

// A pixel position: x to the right, y downwards, signed 16-bit as on the TIPC.
struct Point {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(Point, Point) = default;
};

} // namespace miravelt
