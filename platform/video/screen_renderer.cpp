#include "platform/video/screen_renderer.h"

#include "platform/video/text_font.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

// A pixel row is worked on as the bits of its three colour guns: the planes
// through the palette give the picture's bits, the text of the row is merged
// into them bit by bit (screen_row), and only then is the row expanded to
// pixels. Text bypasses the palette: a character shows in its attribute's colour.

namespace miravelt {

uint32_t colorRgb(int colorNumber) {
    const uint32_t blue = (colorNumber & 1) ? 0xFFu : 0;
    const uint32_t red = (colorNumber & 2) ? 0xFFu : 0;
    const uint32_t green = (colorNumber & 4) ? 0xFFu : 0;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

namespace {

void store64(uint8_t* at, uint64_t v) { std::memcpy(at, &v, 8); }

// Every character's glyph as 12 rows of 9 bits.
const std::array<GlyphBits, 256>& glyphBits() {
    static const std::array<GlyphBits, 256> table = [] {
        std::array<GlyphBits, 256> t{};
        const auto& font = textFont();
        for (std::size_t c = 0; c < 256; ++c)
            for (std::size_t row = 0; row < GlyphHeight; ++row)
                t[c][row] = static_cast<uint16_t>(font[c][row] & 0x1FF);
        return t;
    }();
    return table;
}

// The 80 cells of a row, 9 bits each (bit 8 the leftmost pixel), into the 90
// bytes of a bit row: eight cells are 72 bits, nine bytes.
template <class CellBits> void packCells(CellBits bits, uint8_t* out) {
    for (int group = 0; group < TextColumns / 8; ++group) {
        const int first = 8 * group;
        uint64_t high = 0;
        for (int k = 0; k < 7; ++k) high |= uint64_t{bits(first + k)} << (55 - 9 * k);
        const uint16_t last = bits(first + 7);
        high |= last >> 8;
        if constexpr (std::endian::native == std::endian::little) high = __builtin_bswap64(high);
        store64(out + 9 * group, high);
        out[9 * group + 8] = static_cast<uint8_t>(last);
    }
}

constexpr uint16_t AllNine = 0x1FF;
constexpr uint8_t ReverseVideo = 0x10;

// A cell shows over the picture when it is reversed or holds a character; a
// space is blank in the font.
bool cellShows(uint8_t character, uint8_t attribute) {
    return (attribute & ReverseVideo) || character != 0x20;
}

bool textRowShows(const uint8_t* chars, const uint8_t* attrs) {
    for (int column = 0; column < TextColumns; ++column)
        if (cellShows(chars[column], attrs[column])) return true;
    return false;
}

// The text of one text row as bits, made once for its 12 pixel rows.
struct TextRowBits {
    alignas(32) GlyphBitRows glyph{};
    alignas(32) uint8_t reverse[BitRowBytes] = {};
    alignas(32) uint8_t color[3][BitRowBytes] = {};

    void prepare(const uint8_t* chars, const uint8_t* attrs, RowKernel kernel) {
        packGlyphRows(chars, glyphBits(), glyph, kernel);
        packCells([&](int column) { return attrs[column] & ReverseVideo ? AllNine : uint16_t{0}; }, reverse);
        for (int gun = 0; gun < 3; ++gun)
            packCells([&](int column) { return (attrs[column] >> gun) & 1 ? AllNine : uint16_t{0}; },
                      color[gun]);
    }
    TextBits forGlyphRow(int glyphRow) const {
        return {glyph[static_cast<std::size_t>(glyphRow)].data(), reverse, {color[0], color[1], color[2]}};
    }
};

} // namespace

void renderScreenRows(std::span<const uint8_t> bytes, std::span<uint32_t> frame, int firstRow, int endRow,
                      RowKernel kernel) {
    if (bytes.size() < DisplayMemoryBytes || frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, ScreenHeight);
    const uint8_t* chars = bytes.data() + TextCharsOffset;
    const uint8_t* attrs = bytes.data() + TextAttrsOffset;

    RowInput row{};
    for (int gun = 0; gun < 3; ++gun) {
        row.palette[gun] = bytes[PaletteOffset + static_cast<std::size_t>(gun)];
        row.source[gun] = gunSourceOf(row.palette[gun]);
    }
    TextRowBits text;
    TextBits textBits{};
    int preparedTextRow = -1;
    bool textShows = false;
    for (int y = firstRow; y < endRow; ++y) {
        // The 96 bytes read reach 4 bytes into the next row, or into the
        // save area after the last row: always inside the plane window.
        for (int p = 0; p < 3; ++p)
            row.plane[p] = bytes.data() + PlaneWindowBytes * static_cast<std::size_t>(p) + y * RowBytes;
        const int textRow = y / GlyphHeight;
        if (textRow != preparedTextRow) {
            preparedTextRow = textRow;
            const int cell = textRow * TextColumns;
            textShows = textRowShows(chars + cell, attrs + cell);
            if (textShows) text.prepare(chars + cell, attrs + cell, kernel);
        }
        if (textShows) textBits = text.forGlyphRow(y % GlyphHeight);
        row.text = textShows ? &textBits : nullptr;
        renderRow(row, frame.data() + y * ScreenWidth, kernel);
    }
}

void renderScreen(std::span<const uint8_t> bytes, std::span<uint32_t> frame) {
    renderScreenRows(bytes, frame, 0, ScreenHeight);
}

std::vector<uint32_t> renderScreen(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> frame(ScreenPixels, 0);
    renderScreen(bytes, frame);
    return frame;
}

} // namespace miravelt
