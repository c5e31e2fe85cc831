/*
 * Converts stroke fonts between the packed records of a file and the fixed slots of the font
 * buffer. Reading spreads the records over the slots, the two glyph functions look strokes up
 * there by character, and encoding writes packed records again.
 */
#include "draw/font_file.h"

#include <algorithm>

namespace miravelt {

namespace {

// Holds only for characters that pass hasSlot: "A" is 41h, so its slot is 32 and starts at byte
// 8192.
std::size_t slotOf(char c) { return static_cast<std::size_t>(c - FirstGlyphChar) * FontSlotBytes; }

bool hasSlot(char c) { return c >= FirstGlyphChar && c <= LastGlyphChar; }

} // namespace

FontRead readFontFile(const ReadBytes& read, std::span<uint8_t, FontBufferBytes> fontBuffer) {
    std::fill(fontBuffer.begin(), fontBuffer.end(), uint8_t{0});
    for (std::size_t slot = 0; slot < FontBufferBytes; slot += FontSlotBytes) {
        // The end of the file between two records is a normal end, and the remaining slots keep
        // their zero counts.
        if (read(fontBuffer.subspan(slot, 1)) == 0) break;
        const uint8_t count = fontBuffer[slot];
        if (count > MaxGlyphStrokes) return FontRead::Incompatible;
        if (count == 0) continue;
        // A short read leaves zeros behind it; what follows reads nothing more.
        read(fontBuffer.subspan(slot + 1, count * StrokeBytes));
    }
    return FontRead::Loaded;
}

int glyphStrokeCount(std::span<const uint8_t, FontBufferBytes> fontBuffer, char c) {
    if (!hasSlot(c)) return 0;
    return std::min<int>(fontBuffer[slotOf(c)], MaxGlyphStrokes);
}

// The caller keeps c to characters with a slot and k below glyphStrokeCount.
Stroke glyphStroke(std::span<const uint8_t, FontBufferBytes> fontBuffer, char c, int k) {
    const std::size_t at = slotOf(c) + 1 + static_cast<std::size_t>(k) * StrokeBytes;
    auto signedByte = [&](std::size_t i) { return static_cast<int8_t>(fontBuffer[at + i]); };
    return {signedByte(0), signedByte(1), signedByte(2), signedByte(3)};
}

std::vector<uint8_t> encodeFontFile(const FontGlyphs& glyphs) {
    std::vector<uint8_t> bytes;
    for (const GlyphStrokes& glyph : glyphs) {
        if (glyph.size() > MaxGlyphStrokes) return {};
        bytes.push_back(static_cast<uint8_t>(glyph.size()));
        for (const Stroke& s : glyph)
            for (int8_t v : {s.x1, s.y1, s.x2, s.y2}) bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

} // namespace miravelt
