/*
 * Maps font strokes into the box between cursor and anchor, turns them about the cursor and passes
 * each to drawLine. drawTextBox writes its corrected anchor back to ctx.input, where drawText
 * reads the box's size. A Preview repeats exactly only while string, font, angle, cursor and
 * anchor are unchanged.
 */
#include "draw/draw_text.h"

#include "core/context.h"
#include "core/draw_line.h"
#include "draw/font_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace miravelt {

static_assert(FontBufferParagraphs * 16 == FontBufferBytes);

namespace {

// Points are worked out exactly and only then made 16-bit; one far off the
// Canvas is held at the edge of the range rather than wrapping round.
int16_t saturate16(int64_t v) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The scale of the box: numerator over denominator across and up.
struct BoxScale {
    Point cursor;
    int64_t numX;
    int64_t denX;
    int64_t numY;
    int64_t denY;

    // Multiplies before dividing to keep the fraction; rows grow downwards, so y is subtracted:
    // with numY 20 and denY 10, a y of 3 lands 6 rows above the cursor.
    Point place(int64_t x, int64_t y) const {
        return {saturate16(cursor.x + x * numX / denX), saturate16(cursor.y - y * numY / denY)};
    }
};

} // namespace

// At 90 degrees (cosine 0, sine5 5000) a point 90 pixels right of the cursor lands 90 * 5000 /
// 9000 = 50 rows above it.
Point turnedAboutCursor(Point p, Point cursor, const TiltTerms& angle) {
    const int64_t u = p.x - cursor.x;
    const int64_t v = p.y - cursor.y;
    return {saturate16(cursor.x + u * angle.cosine / 1000 + v * angle.sine9 / 5000),
            saturate16(cursor.y - u * angle.sine5 / 9000 + v * angle.cosine / 1000)};
}

void drawText(Context& ctx, LineMode mode) {
    const TextState& text = ctx.text;
    const int64_t n = static_cast<int64_t>(text.string.size());
    // The fixed-size span below needs a full font buffer behind it.
    if (n == 0 || text.fontBuffer.size() < FontBufferBytes) return;
    const std::span<const uint8_t, FontBufferBytes> font(text.fontBuffer.data(), FontBufferBytes);

    const Point cursor = ctx.input.cursor;
    const Point anchor = ctx.input.anchor;
    const BoxScale scale{cursor, anchor.x - cursor.x - 1, GlyphCellWidth * n - 1, cursor.y - anchor.y - 1,
                         GlyphCellHeight};
    const bool turned = text.angle.angle != 0;
    auto finish = [&](Point p) { return turned ? turnedAboutCursor(p, cursor, text.angle) : p; };

    int64_t offset = 0;
    for (const char c : text.string) {
        const int strokes = glyphStrokeCount(font, c);
        for (int k = 0; k < strokes; ++k) {
            const Stroke s = glyphStroke(font, c, k);
            const Point start = finish(scale.place(s.x1 + offset, s.y1));
            const Point end = finish(scale.place(s.x2 + offset, s.y2));
            drawLine(ctx, start, end, mode);
        }
        // Advances in font units, before scaling, so rounding does not build up along the string.
        offset += GlyphCellWidth;
    }
}

void drawTextBox(Context& ctx) {
    const Point cursor = ctx.input.cursor;
    Point& anchor = ctx.input.anchor;
    // Through the reference this changes ctx.input.anchor itself, not just the lines drawn here.
    anchor.x = std::max(anchor.x, cursor.x);
    anchor.y = std::min(anchor.y, cursor.y);

    Point baselineEnd{anchor.x, cursor.y};
    Point edgeEnd{cursor.x, anchor.y};
    if (ctx.text.angle.angle != 0) {
        baselineEnd = turnedAboutCursor(baselineEnd, cursor, ctx.text.angle);
        edgeEnd = turnedAboutCursor(edgeEnd, cursor, ctx.text.angle);
    }
    drawLine(ctx, cursor, baselineEnd, LineMode::Preview);
    drawLine(ctx, cursor, edgeEnd, LineMode::Preview);
}

} // namespace miravelt
