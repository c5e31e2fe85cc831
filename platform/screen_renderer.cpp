#include "platform/screen_renderer.h"

#include "platform/text_font.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace miravelt {

uint32_t colorRgb(int colorNumber) {
    const uint32_t blue = (colorNumber & 1) ? 0xFFu : 0;
    const uint32_t red = (colorNumber & 2) ? 0xFFu : 0;
    const uint32_t green = (colorNumber & 4) ? 0xFFu : 0;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

namespace {

// Eight pixels of one colour channel: for each set bit of a byte (bit 7 the
// leftmost pixel) the channel's byte of that pixel is FFh.
struct alignas(32) EightPixels {
    std::array<uint32_t, 8> pixel{};
};

constexpr std::array<EightPixels, 256> channelTable(int shift, uint32_t always) {
    std::array<EightPixels, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned i = 0; i < 8; ++i)
            table[byte].pixel[i] = always | (((byte >> (7 - i)) & 1) ? (0xFFu << shift) : 0u);
    return table;
}

// The alpha byte rides in the blue table so that every pixel gets it.
constexpr auto BlueChannel = channelTable(0, 0xFF000000u);
constexpr auto GreenChannel = channelTable(8, 0);
constexpr auto RedChannel = channelTable(16, 0);

using RowBytesOfGun = std::array<uint8_t, 90>;

// Which pixels of a row light one gun, byte by byte in screen order: the
// gun's palette byte is a truth table over the colour numbers, evaluated on
// whole plane bytes at once.
void lightGun(uint8_t palette, const uint8_t* blue, const uint8_t* red, const uint8_t* green,
              RowBytesOfGun& lit) {
    // The high byte of each word holds its left eight pixels.
    auto planeInScreenOrder = [](const uint8_t* plane, RowBytesOfGun& out) {
        for (int byte = 0; byte < 90; ++byte) out[static_cast<std::size_t>(byte)] = plane[byte ^ 1];
    };
    switch (palette) {
    case 0x00:
        lit.fill(0);
        return;
    case 0xFF:
        lit.fill(0xFF);
        return;
    case 0xAA:
        planeInScreenOrder(blue, lit);
        return; // the identity map: each gun follows its own plane
    case 0xCC:
        planeInScreenOrder(red, lit);
        return;
    case 0xF0:
        planeInScreenOrder(green, lit);
        return;
    default:
        break;
    }
    for (int byte = 0; byte < 90; ++byte) {
        const unsigned b = blue[byte ^ 1], r = red[byte ^ 1], g = green[byte ^ 1];
        unsigned on = 0;
        for (unsigned c = 0; c < 8; ++c)
            if ((palette >> c) & 1) on |= (c & 1 ? b : ~b) & (c & 2 ? r : ~r) & (c & 4 ? g : ~g);
        lit[static_cast<std::size_t>(byte)] = static_cast<uint8_t>(on);
    }
}

// out = a | b | c for eight pixels; the tables are 32-byte aligned.
inline void orEightPixels(const uint32_t* a, const uint32_t* b, const uint32_t* c, uint32_t* out) {
#if defined(__SSE2__)
    for (int half = 0; half < 8; half += 4) {
        const __m128i va = _mm_load_si128(reinterpret_cast<const __m128i*>(a + half));
        const __m128i vb = _mm_load_si128(reinterpret_cast<const __m128i*>(b + half));
        const __m128i vc = _mm_load_si128(reinterpret_cast<const __m128i*>(c + half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + half), _mm_or_si128(_mm_or_si128(va, vb), vc));
    }
#else
    for (int i = 0; i < 8; ++i) out[i] = a[i] | b[i] | c[i];
#endif
}

void expandRow(const uint8_t* blueLit, const uint8_t* redLit, const uint8_t* greenLit, int step,
               uint32_t* out) {
    for (int byte = 0; byte < 90; ++byte) {
        const int at = byte ^ step;
        orEightPixels(BlueChannel[blueLit[at]].pixel.data(), RedChannel[redLit[at]].pixel.data(),
                      GreenChannel[greenLit[at]].pixel.data(), out);
        out += 8;
    }
}

void renderPictureRow(const uint8_t* blue, const uint8_t* red, const uint8_t* green,
                      const uint8_t (&palette)[3], uint32_t* out) {
    // The identity map, the usual case: each gun follows its own plane, read
    // straight from the planes (the high byte of each word is its left half).
    if (palette[0] == 0xAA && palette[1] == 0xCC && palette[2] == 0xF0) {
        expandRow(blue, red, green, 1, out);
        return;
    }
    RowBytesOfGun blueLit, redLit, greenLit;
    lightGun(palette[0], blue, red, green, blueLit);
    lightGun(palette[1], blue, red, green, redLit);
    lightGun(palette[2], blue, red, green, greenLit);
    expandRow(blueLit.data(), redLit.data(), greenLit.data(), 0, out);
}

// All-ones for every set pixel of a 9-pixel glyph row, bit 8 leftmost.
constexpr auto GlyphRowMasks = [] {
    std::array<std::array<uint32_t, GlyphWidth>, 512> masks{};
    for (unsigned bits = 0; bits < 512; ++bits)
        for (unsigned col = 0; col < GlyphWidth; ++col)
            masks[bits][col] = (bits & (0x100u >> col)) ? 0xFFFFFFFFu : 0u;
    return masks;
}();

bool cellShows(uint8_t character, uint8_t attribute) { return (attribute & 0x10) || character != 0x20; }

constexpr std::array<uint32_t, 8> TextColors = [] {
    std::array<uint32_t, 8> colors{};
    for (int c = 0; c < 8; ++c)
        colors[static_cast<std::size_t>(c)] =
            0xFF000000u | ((c & 2) ? 0xFF0000u : 0u) | ((c & 4) ? 0xFF00u : 0u) | ((c & 1) ? 0xFFu : 0u);
    return colors;
}();

// One glyph row of a text cell over the picture row already drawn: reverse
// video is the glyph in black on a cell of its colour, otherwise the glyph in
// its colour over the picture.
void drawTextCellRow(uint32_t* out, uint16_t glyphBits, uint8_t attribute) {
    const uint32_t ink = TextColors[attribute & 7];
    const uint32_t* mask = GlyphRowMasks[glyphBits & 0x1FF].data();
    const bool reverse = attribute & 0x10;
#if defined(__SSE2__)
    const __m128i inks = _mm_set1_epi32(static_cast<int>(ink));
    for (int half = 0; half < 8; half += 4) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + half));
        __m128i* at = reinterpret_cast<__m128i*>(out + half);
        // Reverse: black where the glyph is (ink with its colour bits cleared), ink elsewhere.
        const __m128i pixels =
            reverse ? _mm_andnot_si128(_mm_and_si128(m, _mm_set1_epi32(0x00FFFFFF)), inks)
                    : _mm_or_si128(_mm_and_si128(m, inks), _mm_andnot_si128(m, _mm_loadu_si128(at)));
        _mm_storeu_si128(at, pixels);
    }
    const int last = GlyphWidth - 1;
#else
    const int last = 0;
#endif
    for (int col = last; col < GlyphWidth; ++col) {
        const uint32_t under = reverse ? ink : out[col];
        const uint32_t glyph = reverse ? TextColors[0] : ink;
        out[col] = (glyph & mask[col]) | (under & ~mask[col]);
    }
}

} // namespace

void renderScreen(std::span<const uint8_t> bytes, std::span<uint32_t> frame) {
    if (bytes.size() < DisplayMemoryBytes || frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    const uint8_t palette[3] = {bytes[PaletteOffset], bytes[PaletteOffset + 1], bytes[PaletteOffset + 2]};
    const uint8_t* blue = bytes.data();
    const uint8_t* red = blue + PlaneWindowBytes;
    const uint8_t* green = red + PlaneWindowBytes;
    const uint8_t* chars = bytes.data() + TextCharsOffset;
    const uint8_t* attrs = bytes.data() + TextAttrsOffset;

    std::array<bool, TextRows> rowHasText{};
    for (int cell = 0; cell < TextCells; ++cell)
        if (cellShows(chars[cell], attrs[cell]))
            rowHasText[static_cast<std::size_t>(cell / TextColumns)] = true;

    const auto& font = textFont();
    // Row by row, the text over the picture while the row is still in the cache.
    for (int y = 0; y < ScreenHeight; ++y) {
        uint32_t* const rowOut = frame.data() + y * ScreenWidth;
        const int rowStart = y * RowBytes;
        renderPictureRow(blue + rowStart, red + rowStart, green + rowStart, palette, rowOut);
        const int textRow = y / GlyphHeight;
        if (!rowHasText[static_cast<std::size_t>(textRow)]) continue;
        const auto glyphRow = static_cast<std::size_t>(y % GlyphHeight);
        for (int column = 0; column < TextColumns; ++column) {
            const int cell = textRow * TextColumns + column;
            if (cellShows(chars[cell], attrs[cell]))
                drawTextCellRow(rowOut + column * GlyphWidth, font[chars[cell]][glyphRow], attrs[cell]);
        }
    }
}

std::vector<uint32_t> renderScreen(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> frame(ScreenPixels, 0);
    renderScreen(bytes, frame);
    return frame;
}

} // namespace miravelt
