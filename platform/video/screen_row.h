#pragma once
// One pixel row of the screen, the inner step of the screen renderer: the
// row's three plane rows through the palette, the text's bits merged in, and
// the result expanded to 720 pixels of 0xAARRGGBB. Two ways that give the same
// pixels: 64-bit words with constant pixel tables (any machine), and AVX2
// (chosen at run time where the processor has it).

#include <array>
#include <cstdint>

namespace miravelt {

// A row of bits in screen order: byte i holds pixels 8i to 8i + 7, bit 7 the
// leftmost; bytes 0 to 89 are the 720 pixels, the rest pads the row to whole
// 32-byte steps.
inline constexpr int BitRowBytes = 96;
inline constexpr int ShownBitRowBytes = 90;

// What lights one colour gun: a palette byte is a truth table over the colour
// numbers; the usual ones follow one plane, or none, or all.
enum class GunSource : uint8_t { Dark, Lit, BluePlane, RedPlane, GreenPlane, Table };
GunSource gunSourceOf(uint8_t palette);

// The bits of the text over one pixel row (all rows 32-byte aligned): where
// the glyphs' pixels are, which pixels are reversed cells, and which pixels
// each gun lights in the cells' colours.
struct TextBits {
    const uint8_t* glyph;
    const uint8_t* reverse;
    const uint8_t* color[3]; // blue, red, green gun
};

struct RowInput {
    // The row's first byte in each plane (blue, red, green); 96 bytes are read.
    const uint8_t* plane[3];
    uint8_t palette[3];
    GunSource source[3];
    const TextBits* text; // null when the row has no text showing
};

enum class RowKernel : uint8_t { Portable, Avx2 };

bool kernelRuns(RowKernel kernel);
// The fastest way this processor runs.
RowKernel fastestKernel();

// Writes the 720 pixels of the row to `out`.
void renderRow(const RowInput& row, uint32_t* out, RowKernel kernel);

// A glyph's 12 rows of 9 bits (bit 8 the leftmost pixel), padded to 16.
using GlyphBits = std::array<uint16_t, 16>;
inline constexpr int GlyphRowsPerCell = 12;
inline constexpr int CellsPerRow = 80;
using GlyphBitRows = std::array<std::array<uint8_t, BitRowBytes>, GlyphRowsPerCell>;

// The glyphs of a text row's 80 characters as the bit rows of its 12 pixel
// rows: eight cells of 9 pixels are 72 bits, nine bytes.
void packGlyphRows(const uint8_t* chars, const std::array<GlyphBits, 256>& glyphs, GlyphBitRows& out,
                   RowKernel kernel);

} // namespace miravelt
