/*
 * Checks how text is scaled into the box between cursor and anchor, turned by the angle and drawn
 * stroke by stroke. Fonts are built in memory and passed through the real font reader by loadFont,
 * so drawText finds them as it would after loading a file. Small cases list the exact pixels; a
 * random test then compares drawText with referenceText, a separate statement of the same formulas
 * that draws with the same drawLine. The last tests cover the preview and the box outline, which
 * are both removed by drawing them again.
 */
#include "draw/draw_text.h"

#include "core/context.h"
#include "core/draw_line.h"
#include "draw/font_file.h"
#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace miravelt {
namespace {

using test::canvasIs;
using test::pixelsOf;
using test::Rig;
using Points = std::vector<std::pair<int, int>>;
using GlyphMap = std::map<char, GlyphStrokes>;

FontGlyphs glyphsOf(const GlyphMap& map) {
    FontGlyphs glyphs;
    // Glyphs are indexed from FirstGlyphChar, so the map must not hold a character below it.
    // Characters not in the map keep an empty list of strokes.
    for (const auto& [c, strokes] : map) glyphs[static_cast<std::size_t>(c - FirstGlyphChar)] = strokes;
    return glyphs;
}

// Loads the glyphs through the font file reader, as the Font item does.
void loadFont(Context& ctx, const FontGlyphs& glyphs) {
    const std::vector<uint8_t> file = encodeFontFile(glyphs);
    ASSERT_FALSE(file.empty());
    std::size_t at = 0;
    ctx.text.fontBuffer.assign(FontBufferBytes, 0);
    const auto result = readFontFile(
        [&](std::span<uint8_t> into) {
            // Hands out at most what is left of the file, and 0 once it is used up, so the reader
            // meets the end as it would in a real file.
            const std::size_t n = std::min(into.size(), file.size() - at);
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
            at += n;
            return n;
        },
        std::span<uint8_t, FontBufferBytes>(ctx.text.fontBuffer.data(), FontBufferBytes));
    // The buffer was sized to FontBufferBytes above, as a span of fixed extent requires its range
    // to have exactly that length.
    ASSERT_EQ(result, FontRead::Loaded);
    ctx.text.fontLoaded = true;
}

// A zero-length stroke: one pixel in Final mode with width 1.
Stroke dot(int8_t x, int8_t y) { return {x, y, x, y}; }

struct TextCase {
    const char* what;
    GlyphMap glyphs;
    std::string text;
    Point anchor; // the cursor is at (100, 100)
    uint16_t angle;
    Points pixels;
};

// A character is 16 units wide, and the last unit of the text falls one column inside the anchor.
// For "A" with the anchor at column 116, 15 columns hold 15 units, so the scale is 1; at column
// 132 it is 31 / 15, and x = 7 gives 14.47, cut to 14. For "A B", 47 columns hold 47 units, which
// puts B 32 columns to the right. At 90 degrees a baseline of 10 columns rises by 10 * 5 / 9, cut
// to 5 rows.
TEST(DrawText, GlyphPointsInTheirBox) {
    const GlyphStrokes dots = {dot(0, 0), dot(15, 10), dot(3, -2), dot(7, 5), dot(-1, 0)};
    const TextCase cases[] = {
        {"the box first placed is scale 1: (x, y) lands on (cursor x + x, cursor y - y)",
         {{'A', dots}},
         "A",
         {116, 89},
         0,
         {{100, 100}, {115, 90}, {103, 102}, {107, 95}, {99, 100}}},
        {"twice as wide: x stretched by 31 / 15, truncated toward zero per point",
         {{'A', dots}},
         "A",
         {132, 89},
         0,
         {{100, 100}, {131, 90}, {106, 102}, {114, 95}, {98, 100}}},
        {"twice as high: y stretched by 21 / 10, truncated toward zero per point",
         {{'A', dots}},
         "A",
         {116, 78},
         0,
         {{100, 100}, {115, 79}, {103, 104}, {107, 90}, {99, 100}}},
        {"A B: B at offset 32 units, the space draws nothing",
         {{'A', {dot(0, 0)}}, {'B', {dot(1, 1)}}},
         "A B",
         {148, 89},
         0,
         {{100, 100}, {133, 99}}},
        {"a glyph without strokes draws nothing",
         {{'A', {dot(0, 0)}}},
         "A@A",
         {148, 89},
         0,
         {{100, 100}, {132, 100}}},
        {"angle 90: the baseline points straight up",
         {{'A', {{0, 0, 10, 0}}}},
         "A",
         {116, 89},
         90,
         {{100, 95}, {100, 96}, {100, 97}, {100, 98}, {100, 99}, {100, 100}}},
    };
    for (const TextCase& c : cases) {
        Rig rig;
        loadFont(rig.ctx, glyphsOf(c.glyphs));
        rig.ctx.input.currentColor = 5;
        rig.ctx.input.cursor = {100, 100};
        rig.ctx.input.anchor = c.anchor;
        rig.ctx.text.string = c.text;
        rig.ctx.text.angle = tiltTermsOf(c.angle);
        drawText(rig.ctx, LineMode::Final);
        EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(c.pixels, 5))) << c.what;
    }
}

// The box formulas written out on their own: every coordinate is p / q
// truncated toward zero with p exact, and the turn uses the old x for y'.
void referenceText(Context& ctx, const GlyphMap& glyphs, const std::string& text, uint16_t angle,
                   LineMode mode) {
    auto T = [](int64_t p, int64_t q) { return p / q; };
    const int64_t cx = ctx.input.cursor.x, cy = ctx.input.cursor.y;
    // The text must not be empty, or denX would be -1. Both numerators turn negative when the
    // anchor is in the cursor's own column or row, which mirrors the text by a small amount.
    const int64_t numX = ctx.input.anchor.x - cx - 1, denX = 16 * static_cast<int64_t>(text.size()) - 1;
    const int64_t numY = cy - ctx.input.anchor.y - 1, denY = 10;
    const TiltTerms t = tiltTermsOf(angle);
    auto point = [&](int64_t x, int64_t y, int64_t o) {
        int64_t px = cx + T((x + o) * numX, denX);
        int64_t py = cy - T(y * numY, denY);
        if (angle != 0) {
            // u and v are fixed before px and py change, so both results come from the unturned
            // point. The sine terms carry the factors 9 / 5 across and 5 / 9 down, and each
            // product is truncated separately; adding first and dividing once could differ by a
            // pixel.
            const int64_t u = px - cx, v = py - cy;
            px = cx + T(u * t.cosine, 1000) + T(v * t.sine9, 5000);
            py = cy - T(u * t.sine5, 9000) + T(v * t.cosine, 1000);
        }
        return Point{static_cast<int16_t>(px), static_cast<int16_t>(py)};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto g = glyphs.find(text[i]);
        // Spaces and other characters without a glyph draw nothing but still take up their 16
        // units, since the offset comes from the index i.
        if (g == glyphs.end()) continue;
        const int64_t o = 16 * static_cast<int64_t>(i);
        for (const Stroke& s : g->second) drawLine(ctx, point(s.x1, s.y1, o), point(s.x2, s.y2, o), mode);
    }
}

TEST(DrawText, MatchesTheBoxFormulasOnRandomInput) {
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library.
    std::mt19937 random(1234);
    auto among = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 150; ++round) {
        GlyphMap glyphs;
        for (char c = FirstGlyphChar; c <= LastGlyphChar; ++c) {
            GlyphStrokes& g = glyphs[c];
            for (int k = among(0, 5); k > 0; --k) {
                auto v = [&](int low, int high) { return static_cast<int8_t>(among(low, high)); };
                // Braces evaluate their entries from left to right, so the random numbers reach
                // the coordinates in a fixed order. The ranges go past the box of 0 to 15 by 0 to
                // 10 on each side.
                g.push_back({v(-12, 24), v(-12, 16), v(-12, 24), v(-12, 16)});
            }
        }
        std::string text;
        for (int k = among(1, 70); k > 0; --k) text += static_cast<char>(among(0x20, 0x7E));
        const Point cursor{static_cast<int16_t>(among(0, 719)), static_cast<int16_t>(among(0, 299))};
        // The anchor is never left of or below the cursor, but it may coincide with it or lie far
        // off the Canvas, up to column 1439 or row -300.
        const Point anchor{static_cast<int16_t>(cursor.x + among(0, 720)),
                           static_cast<int16_t>(cursor.y - among(0, 300))};
        // Multiples of 3 from 0 to 357, the angles that the Tilt entry can reach from 0.
        const auto angle = static_cast<uint16_t>(3 * among(0, 119));
        const LineMode mode = among(0, 1) ? LineMode::Final : LineMode::Preview;
        const auto width = static_cast<uint16_t>(2 * among(0, 3) + 1);
        const auto color = static_cast<uint8_t>(among(0, 7));

        Rig drawn, expected;
        // Both rigs get the same picture and pen, so any difference in the planes comes from the
        // text. Only the drawn rig needs a font, as referenceText reads the glyph map itself.
        for (Rig* rig : {&drawn, &expected}) {
            test::paintTestPattern(rig->machine.display);
            rig->ctx.input.cursor = cursor;
            rig->ctx.input.anchor = anchor;
            rig->ctx.input.currentColor = color;
            rig->ctx.lines.width = width;
        }
        loadFont(drawn.ctx, glyphsOf(glyphs));
        drawn.ctx.text.string = text;
        drawn.ctx.text.angle = tiltTermsOf(angle);
        drawText(drawn.ctx, mode);
        referenceText(expected.ctx, glyphs, text, angle, mode);
        ASSERT_EQ(drawn.planesCopy(), expected.planesCopy())
            << "round " << round << ": \"" << text << "\" at " << cursor.x << "," << cursor.y << " box to "
            << anchor.x << "," << anchor.y << ", angle " << angle;
    }
}

TEST(DrawText, PreviewTwiceLeavesThePictureAsItWas) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto before = rig.planesCopy();
    loadFont(rig.ctx,
             glyphsOf({{'H', {{0, 0, 0, 10}, {10, 0, 10, 10}, {0, 5, 10, 5}}}, {'i', {{3, 0, 3, 6}}}}));
    rig.ctx.text.string = "Hi Hi";
    rig.ctx.input.cursor = {300, 150};
    rig.ctx.input.anchor = {400, 120};
    rig.ctx.text.angle = tiltTermsOf(33);
    drawText(rig.ctx, LineMode::Preview);
    EXPECT_NE(rig.planesCopy(), before);
    drawText(rig.ctx, LineMode::Preview);
    EXPECT_EQ(rig.planesCopy(), before);
}

struct BoxCase {
    const char* what;
    Point anchor; // the cursor is at (100, 100)
    uint16_t angle;
    Point anchorAfter;
    Points pixels;
};

TEST(DrawTextBox, BaselineAndLeftEdge) {
    Points upright, turned;
    // The two bands run from the cursor to (116, 100) and to (100, 89). Their far ends stay
    // unmarked, so columns 101 to 115 and rows 90 to 99 remain once the shared cursor pixel has
    // cancelled out.
    for (int x = 101; x <= 115; ++x) upright.push_back({x, 100});
    for (int y = 90; y <= 99; ++y) upright.push_back({100, y});
    // At 90 degrees the baseline's far end (116, 100) turns to (100, 92) and
    // the edge's (100, 89) to (81, 100); both bands share the cursor, which
    // they invert twice.
    for (int y = 93; y <= 99; ++y) turned.push_back({100, y});
    for (int x = 82; x <= 99; ++x) turned.push_back({x, 100});
    // A box may not open to the left or downwards. Here it is the anchor that moves onto the
    // cursor, unlike the circle, ellipse and rectangle, which move the cursor. The turn affects
    // only the bands drawn; the anchor itself stays at (116, 89).
    const BoxCase cases[] = {
        {"upright", {116, 89}, 0, {116, 89}, upright},
        {"the anchor left of and below the cursor is dragged onto it", {90, 110}, 0, {100, 100}, {}},
        {"turned by 90 degrees the baseline points up", {116, 89}, 90, {116, 89}, turned},
    };
    for (const BoxCase& c : cases) {
        Rig rig;
        rig.ctx.input.currentColor = 5;
        rig.ctx.input.cursor = {100, 100};
        rig.ctx.input.anchor = c.anchor;
        rig.ctx.text.angle = tiltTermsOf(c.angle);
        drawTextBox(rig.ctx);
        EXPECT_EQ(rig.ctx.input.anchor, c.anchorAfter) << c.what;
        EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(c.pixels, 5))) << c.what;
        drawTextBox(rig.ctx);
        EXPECT_TRUE(canvasIs(rig.machine.display, {})) << c.what << ": the second call takes the band away";
    }
}

} // namespace
} // namespace miravelt
