#pragma once
// Turns display memory into the 720 x 300 picture the TIPC monitor shows:
// the planes through the palette map, the text screen over them.

#include "platform/video/display_memory.h"
#include "platform/video/screen_row.h"

#include <cstdint>
#include <span>
#include <vector>

namespace miravelt {

inline constexpr int ScreenWidth = 720;
inline constexpr int ScreenHeight = 300;
inline constexpr int ScreenPixels = ScreenWidth * ScreenHeight;

// Pixels are 0xAARRGGBB.
uint32_t colorRgb(int colorNumber);

// The frame depends on nothing but the display bytes.
void renderScreen(std::span<const uint8_t> displayBytes, std::span<uint32_t> frame);
std::vector<uint32_t> renderScreen(std::span<const uint8_t> displayBytes);

// Only the pixel rows firstRow to endRow - 1 of the frame, in the given way
// (the tests and benchmarks try each; the others take the fastest).
void renderScreenRows(std::span<const uint8_t> displayBytes, std::span<uint32_t> frame, int firstRow,
                      int endRow, RowKernel kernel = fastestKernel());

} // namespace miravelt
