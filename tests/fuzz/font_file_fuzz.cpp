// fuzz options: -max_len=12000
//
// The font file reader on any bytes, read as the Text command reads a font
// (through a read function that gives what is left): readFontFile leaves the
// buffer holding each record in its slot up to the end of the file or the
// first count above 63, zero everywhere else, and says Incompatible exactly
// at such a count. Every glyph of a font it loaded is then drawn as the Text
// command draws it: a preview by XOR that a second one takes away, in the
// box first placed and in a smaller one turned, then for good.

#include "draw/draw_text.h"
#include "draw/font_file.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace miravelt;

namespace {

// The file's records laid into slots, walked as the layout says.
FUZZ_CHECKER FontRead expectedBuffer(std::span<const uint8_t> file, std::vector<uint8_t>& buffer) {
    std::ranges::fill(buffer, uint8_t{0});
    std::size_t at = 0;
    for (std::size_t slot = 0; slot < FontGlyphCount && at < file.size(); ++slot) {
        const uint8_t count = file[at++];
        buffer[slot * FontSlotBytes] = count;
        if (count > MaxGlyphStrokes) return FontRead::Incompatible;
        const std::size_t strokes = std::min(count * StrokeBytes, file.size() - at);
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), strokes,
                    buffer.begin() + static_cast<std::ptrdiff_t>(slot * FontSlotBytes + 1));
        at += strokes;
    }
    return FontRead::Loaded;
}

// Draws the text in a box of the given height whose width keeps the glyphs' shape (one pixel a
// glyph unit for the box the Text command first places, 11 high), turned by the angle: twice as
// a preview, which must leave the picture as it was, then for good if asked.
void drawString(Context& ctx, const std::string& text, int boxHeight, uint16_t degrees, bool final) {
    ctx.text.string = text;
    ctx.text.angle = tiltTermsOf(degrees);
    const int width = GlyphCellWidth * static_cast<int>(text.size()) * (boxHeight - 1) / GlyphCellHeight;
    ctx.input.cursor = {40, 200};
    ctx.input.anchor = {static_cast<int16_t>(40 + width), static_cast<int16_t>(200 - boxHeight)};
    static std::vector<uint8_t> before(DisplayMemoryBytes);
    const auto bytes = ctx.display.bytes();
    std::memcpy(before.data(), bytes.data(), DisplayMemoryBytes);
    drawText(ctx, LineMode::Preview);
    drawText(ctx, LineMode::Preview);
    FUZZ_CHECK(std::memcmp(bytes.data(), before.data(), DisplayMemoryBytes) == 0);
    if (final) drawText(ctx, LineMode::Final);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static std::vector<uint8_t> memory(DisplayMemoryBytes), expected(FontBufferBytes);
    std::memset(memory.data(), 0, memory.size());
    fuzz::FileContext fresh(memory);
    Context& ctx = fresh.ctx;
    TextState& text = ctx.text;
    text.fontBuffer.assign(FontBufferBytes, 0xCC);

    std::size_t at = 0;
    const FontRead read = readFontFile(
        [&](std::span<uint8_t> into) {
            const std::size_t n = std::min(into.size(), size - at);
            if (n != 0) std::memcpy(into.data(), data + at, n);
            at += n;
            return n;
        },
        std::span<uint8_t, FontBufferBytes>(text.fontBuffer.data(), FontBufferBytes));
    FUZZ_CHECK(read == expectedBuffer({data, size}, expected));
    FUZZ_CHECK(text.fontBuffer == expected);
    if (read != FontRead::Loaded) return 0;

    text.fontLoaded = true;
    const std::span<const uint8_t, FontBufferBytes> font(text.fontBuffer.data(), FontBufferBytes);
    std::string glyphs;
    for (char c = FirstGlyphChar; c <= LastGlyphChar; ++c) {
        FUZZ_CHECK(glyphStrokeCount(font, c) <= MaxGlyphStrokes);
        glyphs += c;
    }
    FUZZ_CHECK(glyphStrokeCount(font, ' ') == 0);
    // The widest text the Text command takes, then the rest after a space.
    const std::string first = glyphs.substr(0, MaxTextLength), rest = " " + glyphs.substr(MaxTextLength);
    drawString(ctx, first, 11, 0, true);
    drawString(ctx, rest, 11, 0, true);
    drawString(ctx, first, 6, 30, false);
    drawString(ctx, rest, 6, 201, false);
    return 0;
}
