#pragma once
// The bitmap glyphs of the text screen: 256 characters of 9 x 12 pixels.

#include <array>
#include <cstdint>

namespace miravelt {

inline constexpr int GlyphWidth = 9;
inline constexpr int GlyphHeight = 12;

// One glyph: 12 rows top to bottom; in each row bit 8 is the leftmost pixel.
using Glyph = std::array<uint16_t, GlyphHeight>;

const std::array<Glyph, 256>& textFont();

} // namespace miravelt
