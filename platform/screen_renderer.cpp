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

void drawTextCell(std::span<uint32_t> frame, int cell, uint8_t character, uint8_t attribute) {
    const bool reverse = attribute & 0x10;
    if (!reverse && character == 0x20) return;
    const uint32_t ink = colorRgb(attribute & 7);
    const uint32_t black = colorRgb(0);
    const Glyph& glyph = textFont()[character];
    const int left = (cell % TextColumns) * GlyphWidth;
    const int top = (cell / TextColumns) * GlyphHeight;
    for (int row = 0; row < GlyphHeight; ++row) {
        uint32_t* out = frame.data() + (top + row) * ScreenWidth + left;
        const uint16_t bits = glyph[static_cast<std::size_t>(row)];
        for (int col = 0; col < GlyphWidth; ++col) {
            const bool set = bits & (0x100 >> col);
            if (reverse)
                out[col] = set ? black : ink;
            else if (set)
                out[col] = ink;
        }
    }
}

} // namespace

void ScreenRenderer::buildNibbleTable(const std::array<uint32_t, 8>& colors) {
    for (int index = 0; index < 4096; ++index) {
        const int blue = index & 15, red = (index >> 4) & 15, green = index >> 8;
        auto& four = nibbleTable_[static_cast<std::size_t>(index)];
        for (int i = 0; i < 4; ++i) {
            const int bit = 3 - i; // bit 3 of a nibble is its leftmost pixel
            const int c = ((blue >> bit) & 1) | (((red >> bit) & 1) << 1) | (((green >> bit) & 1) << 2);
            four[static_cast<std::size_t>(i)] = colors[static_cast<std::size_t>(c)];
        }
    }
    tableColors_ = colors;
    tableBuilt_ = true;
}

void ScreenRenderer::render(std::span<const uint8_t> bytes, std::span<uint32_t> frame) {
    if (bytes.size() < DisplayMemoryBytes || frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    const auto colors = paletteColors(bytes);
    if (!tableBuilt_ || colors != tableColors_) buildNibbleTable(colors);

    const uint8_t* blue = bytes.data();
    const uint8_t* red = blue + PlaneWindowBytes;
    const uint8_t* green = red + PlaneWindowBytes;
    uint32_t* out = frame.data();
    for (int y = 0; y < ScreenHeight; ++y) {
        const int rowStart = y * RowBytes;
        // 45 shown words a row; the high byte of each word holds its left eight pixels.
        for (int byte = 0; byte < 90; ++byte) {
            const int offset = rowStart + (byte ^ 1);
            const unsigned b = blue[offset], r = red[offset], g = green[offset];
            const unsigned high = (b >> 4) | (r & 0xF0) | ((g & 0xF0) << 4);
            const unsigned low = (b & 15) | ((r & 15) << 4) | ((g & 15) << 8);
            std::memcpy(out, nibbleTable_[high].data(), 16);
            std::memcpy(out + 4, nibbleTable_[low].data(), 16);
            out += 8;
        }
    }

    const uint8_t* chars = bytes.data() + TextCharsOffset;
    const uint8_t* attrs = bytes.data() + TextAttrsOffset;
    for (int cell = 0; cell < TextCells; ++cell) drawTextCell(frame, cell, chars[cell], attrs[cell]);
}

std::vector<uint32_t> ScreenRenderer::render(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> frame(ScreenPixels, 0);
    render(bytes, frame);
    return frame;
}

} // namespace miravelt
