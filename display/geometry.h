#pragma once
#include <algorithm>
#include <cstdint>

namespace miravelt {

// A pixel position: x to the right, y downwards, signed 16-bit as on the TIPC.
struct Point {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(Point, Point) = default;
};

// A coordinate worked out in int, kept to the 16 bits a Point holds.
constexpr int16_t toCoordinate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

} // namespace miravelt
