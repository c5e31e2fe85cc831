#pragma once
// An RGB image turned into the eight colours, the corners of the RGB cube:
// each channel on or off. Nearest: each pixel the nearest colour (a channel on
// from 128). Floyd-Steinberg: the nearest, with each pixel's error spread over
// its neighbours (7/16 on, 3/16, 5/16 and 1/16 below), rows in alternate
// directions. Bayer: each channel compared with the 8 x 8 ordered threshold
// matrix, so that flat areas become fixed patterns.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace miravelt {

enum class Dither : uint8_t { Auto, FloydSteinberg, Bayer, Nearest };

// --dither's words: floyd-steinberg, bayer, nearest.
std::optional<Dither> ditherOfName(std::string_view name);
const char* ditherName(Dither dither);

// The colour number (bit 0 blue, 1 red, 2 green) of each pixel 0x..RRGGBB of a
// width x height image, row by row; Auto is taken as Floyd-Steinberg.
std::vector<uint8_t> ditherToEightColors(std::span<const uint32_t> rgb, int width, int height, Dither how);

} // namespace miravelt
