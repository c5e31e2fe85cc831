#pragma once
// Stroke fonts: the font file, and the font buffer it is read into.
//
// A font file has no header: one record per character, "!" (21h) to "~" (7Eh),
// 94 records in character order; anything after the 94th is ignored.
//
//   record    size     content
//   +0        1        N, the stroke count, 0 to 63 (above 63: not a font of ours)
//   +1        4 N      N strokes, each x1, y1, x2, y2 as signed bytes
//
// Glyph units: x to the right and y upwards from the character's lower-left
// corner; a character cell is 16 units wide and 10 high. Points outside the
// cell are allowed and simply draw outside it.
//
// The font buffer holds the loaded font as 94 slots of 256 bytes, slot i for
// character 21h + i, each in the record's layout above and zero after it:
//
//   slot      0        1 ... 4          5 ... 8          ...   4N+1 ... 255
//             N        stroke 1         stroke 2               zero

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace miravelt {

inline constexpr int FontGlyphCount = 94;
inline constexpr char FirstGlyphChar = '!';
inline constexpr char LastGlyphChar = '~';
inline constexpr std::size_t FontSlotBytes = 256;
inline constexpr std::size_t FontBufferBytes = FontGlyphCount * FontSlotBytes; // 24,064
inline constexpr int MaxGlyphStrokes = 63;
inline constexpr std::size_t StrokeBytes = 4;
inline constexpr int GlyphCellWidth = 16;
inline constexpr int GlyphCellHeight = 10;

struct Stroke {
    int8_t x1 = 0;
    int8_t y1 = 0;
    int8_t x2 = 0;
    int8_t y2 = 0;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

using GlyphStrokes = std::vector<Stroke>;
using FontGlyphs = std::array<GlyphStrokes, FontGlyphCount>;

// Reads up to into.size() bytes of the file; fewer (or 0) at its end.
using ReadBytes = std::function<std::size_t(std::span<uint8_t> into)>;

enum class FontRead : uint8_t { Loaded, Incompatible };

// Zeroes the whole buffer, then reads the records front to back into their
// slots. A file that ends early leaves the glyphs after it empty; a record cut
// short keeps its count, its missing stroke bytes reading as 0. A count above
// 63 stops the reading at that record: Incompatible, the buffer holding what
// was read up to there.
FontRead readFontFile(const ReadBytes& read, std::span<uint8_t, FontBufferBytes> fontBuffer);

// The glyph of character c in a loaded buffer; none for a space or any other
// character without a slot.
int glyphStrokeCount(std::span<const uint8_t, FontBufferBytes> fontBuffer, char c);
Stroke glyphStroke(std::span<const uint8_t, FontBufferBytes> fontBuffer, char c, int k);

// The bytes of a font file holding these glyphs; empty when a glyph has more
// than 63 strokes, which no font file can hold.
std::vector<uint8_t> encodeFontFile(const FontGlyphs& glyphs);

} // namespace miravelt
