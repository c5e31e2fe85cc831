/*
 * Checks the glyph table that textFont() returns, indexed by character code 0 to 255, with each
 * glyph a list of row masks nine pixels wide. Two glyphs are compared with patterns drawn in
 * binary, which fixes the order of bits and rows. The other tests rest on that order and check
 * properties over ranges of codes: ink, spacing, blank codes, and lines and blocks that join
 * across cells. They share the row masks below and keep no state between them.
 */
#include "platform/video/text_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace miravelt {
namespace {

constexpr uint16_t FullRow = 0x1FF;
constexpr uint16_t RightmostPixel = 0x001;
constexpr uint16_t LeftmostPixel = 0x100;

bool isBlank(const Glyph& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint16_t row) { return row == 0; });
}

TEST(TextFont, GlyphsAsDrawnPixelForPixel) {
    // Bit 8 is the leftmost pixel, row 0 the top: F shows both orders, g its descender.
    struct Case {
        char code;
        Glyph rows;
    };
    const Case cases[] = {
        {'F',
         {0b000000000, 0b011111110, 0b011000000, 0b011000000, 0b011111100, 0b011000000, 0b011000000,
          0b011000000, 0b011000000, 0b000000000, 0b000000000, 0b000000000}},
        {'g',
         {0b000000000, 0b000000000, 0b000000000, 0b001111110, 0b011000110, 0b011000110, 0b011000110,
          0b011000110, 0b001111110, 0b000000110, 0b001111100, 0b000000000}},
    };
    for (const Case& c : cases) EXPECT_EQ(textFont()[static_cast<unsigned char>(c.code)], c.rows) << c.code;
}

TEST(TextFont, BlocksFillExactlyTheirPartOfTheCell) {
    const auto& font = textFont();
    for (int r = 0; r < GlyphHeight; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(font[0xDB][r], FullRow);
        // The cell has 12 rows, so the lower half block starts at row 6 and the upper one ends at
        // row 5. Stacked, they leave no gap.
        EXPECT_EQ(font[0xDC][r], r >= 6 ? FullRow : 0);
        EXPECT_EQ(font[0xDF][r], r < 6 ? FullRow : 0);
        // The two half blocks tile the cell without overlapping.
        EXPECT_EQ(font[0xDD][r] | font[0xDE][r], FullRow);
        EXPECT_EQ(font[0xDD][r] & font[0xDE][r], 0);
        EXPECT_TRUE(font[0xDD][r] & LeftmostPixel);
    }
}

TEST(TextFont, PrintableGlyphsAreInkedDistinctAndSpaced) {
    const auto& font = textFont();
    EXPECT_TRUE(isBlank(font[' ']));
    std::set<Glyph> seen;
    for (int c = 0x21; c <= 0x7E; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(isBlank(font[c]));
        // insert() reports false when an equal glyph is already in the set, so two codes drawn
        // alike fail at the later one.
        EXPECT_TRUE(seen.insert(font[c]).second) << "same as an earlier glyph";
        // A blank top row keeps lines of text apart.
        EXPECT_EQ(font[c][0], 0);
        // Letters and digits must leave the last column free; punctuation is not held to this.
        if (std::isalnum(c)) {
            for (uint16_t row : font[c])
                EXPECT_EQ(row & RightmostPixel, 0) << "column 8 spaces letters apart";
        }
    }
}

TEST(TextFont, GlyphsStayWithinNinePixelsAndUndrawnCodesAreBlank) {
    const auto& font = textFont();
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        // A row is stored in 16 bits, of which 9 to 15 lie outside the cell and must stay clear.
        for (uint16_t row : font[c]) EXPECT_EQ(row & ~FullRow, 0);
        const bool drawn = (c >= 0x20 && c <= 0x7E) || (c >= 0xB0 && c <= 0xDF);
        if (!drawn) {
            EXPECT_TRUE(isBlank(font[c]));
        }
    }
}

TEST(TextFont, BoxLinesMeetTheCellEdgesWhereTheirNeighboursDo) {
    const auto& font = textFont();
    // Rows inked in the edge column: none, the single line (row 5) or the double line (rows 4 and 6).
    const std::set<uint16_t> sideJoins = {0, 1 << 5, (1 << 4) | (1 << 6)};
    // Pixels inked in the edge row: none, the single line (column 4) or the double line (columns 3 and 5).
    const std::set<uint16_t> endJoins = {0, LeftmostPixel >> 4, (LeftmostPixel >> 3) | (LeftmostPixel >> 5)};
    for (int c = 0xB3; c <= 0xDA; ++c) {
        SCOPED_TRACE(c);
        const Glyph& g = font[c];
        uint16_t left = 0, right = 0;
        for (int r = 0; r < GlyphHeight; ++r) {
            // The edge column is gathered into a mask with bit r for row r, so a single line on
            // row 5 gives 1 << 5 = 32, the form sideJoins holds.
            if (g[r] & LeftmostPixel) left = static_cast<uint16_t>(left | (1 << r));
            if (g[r] & RightmostPixel) right = static_cast<uint16_t>(right | (1 << r));
        }
        EXPECT_TRUE(sideJoins.count(left));
        EXPECT_TRUE(sideJoins.count(right));
        EXPECT_TRUE(endJoins.count(g[0]));
        EXPECT_TRUE(endJoins.count(g[GlyphHeight - 1]));
        // Each edge with ink counts as one arm: a corner has two, a tee three and a cross four.
        // Fewer than two would be a line that ends inside its cell.
        const int arms = (left != 0) + (right != 0) + (g[0] != 0) + (g[GlyphHeight - 1] != 0);
        EXPECT_GE(arms, 2);
    }
    EXPECT_EQ(font[0xC4][5], FullRow);
    EXPECT_EQ(font[0xB3][0], LeftmostPixel >> 4);
    EXPECT_EQ(font[0xCD][4], FullRow);
    EXPECT_EQ(font[0xCD][6], FullRow);
}

} // namespace
} // namespace miravelt
