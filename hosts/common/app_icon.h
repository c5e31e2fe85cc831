#pragma once
// The program's own icon: the Paint icon of the strip (a brush laying down a
// stroke), for the desktop and the window. The drawing, with a pixel of its
// blue ground round it, stands in a black frame and keeps the 9:5 shape of the
// editor's pixels. Every pixel of the icon is one of the eight colours: where
// it is enlarged, each picture pixel is a whole block of icon pixels; where it
// is reduced, each icon pixel takes the colour that covers most of it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace miravelt {

// The sizes of the desktop's icon theme.
inline constexpr std::array<int, 6> AppIconSizes = {16, 32, 48, 64, 128, 256};

struct IconRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const IconRect&) const = default;
};

// Where things are in an icon of a given size.
struct IconLayout {
    int frame = 0;    // width of the black frame, in icon pixels
    IconRect crop;    // the part of the Paint icon shown, in picture pixels
    IconRect drawing; // where it is drawn, in icon pixels; blue ground beside it
};

IconLayout appIconLayout(int size);

// A square image, 0xAARRGGBB pixels row by row.
struct AppIconImage {
    int size = 0;
    std::vector<uint32_t> pixels;
};

AppIconImage appIcon(int size);

// The icon as a scalable SVG, laid out as at 256 pixels.
std::string appIconSvg();

} // namespace miravelt
