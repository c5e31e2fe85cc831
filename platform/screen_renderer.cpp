#include "platform/screen_renderer.h"

#include "platform/text_font.h"

#include <cstring>

namespace miravelt {

uint32_t colorRgb(int colorNumber) {
    const uint32_t blue = (colorNumber & 1) ? 0xFFu : 0;
    const uint32_t red = (colorNumber & 2) ? 0xFFu : 0;
    const uint32_t green = (colorNumber & 4) ? 0xFFu : 0;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

namespace {

std::array<uint32_t, 8> paletteColors(std::span<const uint8_t> bytes) {
    const uint8_t blueGun = bytes[PaletteOffset + 0];
    const uint8_t redGun = bytes[PaletteOffset + 1];
    const uint8_t greenGun = bytes[PaletteOffset + 2];
    std::array<uint32_t, 8> colors{};
    for (int c = 0; c < 8; ++c) {
        const int shown = ((blueGun >> c) & 1) | (((redGun >> c) & 1) << 1) | (((greenGun >> c) & 1) << 2);
        colors[static_cast<std::size_t>(c)] = colorRgb(shown);
    }
    return colors;
}

// All-ones for every set pixel of a 9-pixel glyph row, bit 8 leftmost.
struct RowMasks {
    std::array<std::array<uint32_t, GlyphWidth>, 512> masks{};
    RowMasks() {
        for (int bits = 0; bits < 512; ++bits)
            for (int col = 0; col < GlyphWidth; ++col)
                masks[static_cast<std::size_t>(bits)][static_cast<std::size_t>(col)] =
                    (bits & (0x100 >> col)) ? 0xFFFFFFFFu : 0u;
    }
};

// One glyph row of a text cell over the picture row already drawn.
void drawTextCellRow(uint32_t* out, const RowMasks& rows, const Glyph& glyph, uint8_t attribute, int glyphRow) {
    const bool reverse = attribute & 0x10;
    const uint32_t ink = colorRgb(attribute & 7);
    // Reverse video: the glyph in black on a cell of its colour; otherwise the
    // glyph in its colour over the picture.
    const uint32_t glyphColor = reverse ? colorRgb(0) : ink;
    const auto& mask = rows.masks[glyph[static_cast<std::size_t>(glyphRow)] & 0x1FF];
    if (reverse) {
        for (int col = 0; col < GlyphWidth; ++col) out[col] = ink ^ ((ink ^ glyphColor) & mask[static_cast<std::size_t>(col)]);
    } else {
        for (int col = 0; col < GlyphWidth; ++col) out[col] ^= (out[col] ^ ink) & mask[static_cast<std::size_t>(col)];
    }
}

bool cellShows(uint8_t character, uint8_t attribute) { return (attribute & 0x10) || character != 0x20; }

} // namespace

// For a plane byte, its four pixel pairs (left pair first) as 2-bit fields
// at bits 8k and 8k + 1; shifted by 2 for red and by 4 for green, the three
// planes OR together into four 6-bit pair-table indices.
constexpr std::array<uint32_t, 256> PairSpread = [] {
    std::array<uint32_t, 256> t{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned k = 0; k < 4; ++k) {
            const unsigned pair = (byte >> (6 - 2 * k)) & 3; // bit 1 the left pixel
            t[byte] |= pair << (8 * k);
        }
    return t;
}();

void ScreenRenderer::buildPairTable(const std::array<uint32_t, 8>& colors) {
    for (unsigned index = 0; index < 64; ++index) {
        for (unsigned i = 0; i < 2; ++i) {
            const unsigned bit = 1 - i; // bit 1 of each plane's pair is the left pixel
            const unsigned c = ((index >> bit) & 1) | (((index >> (2 + bit)) & 1) << 1) | (((index >> (4 + bit)) & 1) << 2);
            pairTable_[index][i] = colors[c];
        }
    }
    tableColors_ = colors;
    tableBuilt_ = true;
}

void ScreenRenderer::render(std::span<const uint8_t> bytes, std::span<uint32_t> frame) {
    if (bytes.size() < DisplayMemoryBytes || frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    const auto colors = paletteColors(bytes);
    if (!tableBuilt_ || colors != tableColors_) buildPairTable(colors);

    const uint8_t* blue = bytes.data();
    const uint8_t* red = blue + PlaneWindowBytes;
    const uint8_t* green = red + PlaneWindowBytes;
    const uint8_t* chars = bytes.data() + TextCharsOffset;
    const uint8_t* attrs = bytes.data() + TextAttrsOffset;
    std::array<bool, TextRows> rowHasText{};
    for (int cell = 0; cell < TextCells; ++cell)
        if (cellShows(chars[cell], attrs[cell])) rowHasText[static_cast<std::size_t>(cell / TextColumns)] = true;

    static const RowMasks rowMasks;
    const auto& font = textFont();
    // Row by row, the text over the picture while the row is still in the cache.
    for (int y = 0; y < ScreenHeight; ++y) {
        uint32_t* const rowOut = frame.data() + y * ScreenWidth;
        uint32_t* out = rowOut;
        const int rowStart = y * RowBytes;
        // 45 shown words a row; the high byte of each word holds its left eight pixels.
        for (int byte = 0; byte < 90; ++byte) {
            const int offset = rowStart + (byte ^ 1);
            const uint32_t pairs = PairSpread[blue[offset]] | (PairSpread[red[offset]] << 2) | (PairSpread[green[offset]] << 4);
            std::memcpy(out, pairTable_[pairs & 0xFF].data(), 8);
            std::memcpy(out + 2, pairTable_[(pairs >> 8) & 0xFF].data(), 8);
            std::memcpy(out + 4, pairTable_[(pairs >> 16) & 0xFF].data(), 8);
            std::memcpy(out + 6, pairTable_[pairs >> 24].data(), 8);
            out += 8;
        }
        const int textRow = y / GlyphHeight;
        if (!rowHasText[static_cast<std::size_t>(textRow)]) continue;
        const int glyphRow = y % GlyphHeight;
        for (int column = 0; column < TextColumns; ++column) {
            const int cell = textRow * TextColumns + column;
            if (cellShows(chars[cell], attrs[cell]))
                drawTextCellRow(rowOut + column * GlyphWidth, rowMasks, font[chars[cell]], attrs[cell], glyphRow);
        }
    }
}

std::vector<uint32_t> ScreenRenderer::render(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> frame(ScreenPixels, 0);
    render(bytes, frame);
    return frame;
}

} // namespace miravelt
