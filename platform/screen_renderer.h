#pragma once
// Turns display memory into the 720 x 300 picture the TIPC monitor shows:
// the planes through the palette map, the text screen over them.

#include "platform/display_memory.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace miravelt {

inline constexpr int ScreenWidth = 720;
inline constexpr int ScreenHeight = 300;
inline constexpr int ScreenPixels = ScreenWidth * ScreenHeight;

// Pixels are 0xAARRGGBB.
uint32_t colorRgb(int colorNumber);

class ScreenRenderer {
  public:
    // The frame depends on nothing but the display bytes; the renderer only
    // keeps look-up tables between calls.
    void render(std::span<const uint8_t> displayBytes, std::span<uint32_t> frame);
    std::vector<uint32_t> render(std::span<const uint8_t> displayBytes);

  private:
    void buildPairTable(const std::array<uint32_t, 8>& colors);
    // Two pixels for every combination of two blue, red and green bits: small
    // enough to stay in the first-level cache.
    std::array<std::array<uint32_t, 2>, 64> pairTable_{};
    std::array<uint32_t, 8> tableColors_{};
    bool tableBuilt_ = false;
};

} // namespace miravelt
