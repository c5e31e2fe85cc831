/*
 * Checks how two corner points become a clipped block with word offsets and edge masks, and which
 * pixels its outline inverts. The mask tests read the numbers of normaliseBlock directly; the
 * outline tests pass its rect on to toggleBlockOutline and look at the display. A pixel inverted
 * twice vanishes, which makes thin blocks the hard cases.
 */
#include "display/block_rect.h"
#include "display/pixel.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::Rig;

struct MaskCase {
    Point anchor, cursor;
    uint16_t widthWords, leftMask, leftBit, leftBitAlone, rightMask, rightBit;
};

TEST(NormaliseBlock, MasksOfTheEdgeWords) {
    // 0x8000 is the leftmost pixel of a word. Columns 18 to 21 are bits 2 to 5 from the left in
    // their word: leftMask covers these four, rightMask runs from the word's start to column 21,
    // and leftBit holds both edge columns because they share the word, while leftBitAlone has
    // column 18 only.
    const MaskCase cases[] = {
        {{18, 10}, {21, 20}, 1, 0x3C00, 0x2400, 0x2000, 0xFC00, 0x0400}, // inside one word
        {{15, 10}, {16, 10}, 2, 0x0001, 0x0001, 0x0001, 0x8000, 0x8000}, // across a word boundary
        {{0, 0}, {719, 0}, 45, 0xFFFF, 0x8000, 0x8000, 0xFFFF, 0x0001},
        {{21, 20}, {18, 10}, 1, 0x3C00, 0x2400, 0x2000, 0xFC00, 0x0400}, // corners exchanged
    };
    for (const auto& c : cases) {
        const BlockRectState b = normaliseBlock(c.anchor, c.cursor, {0, 299});
        const BlockRect& r = b.rect;
        EXPECT_EQ(r.widthWords, c.widthWords);
        EXPECT_EQ(r.leftMask, c.leftMask);
        EXPECT_EQ(r.leftBit, c.leftBit);
        EXPECT_EQ(r.leftBitAlone, c.leftBitAlone);
        EXPECT_EQ(r.rightMask, c.rightMask);
        EXPECT_EQ(r.rightBit, c.rightBit);
        EXPECT_EQ(b.blockInBounds, 1);
    }
}

TEST(NormaliseBlock, ClipsACopyOfTheAnchor) {
    const BlockRectState bottom =
        normaliseBlock({-30, 400}, {100, 100}, drawableRows(StripPositionKind::BottomShown));
    // Column -30 becomes 0 and row 400 becomes 263, which clears blockInBounds.
    EXPECT_EQ(bottom.blockInBounds, 0);
    EXPECT_EQ(bottom.rect.topLeftOffset, pixelAddress(0, 100).offset);
    EXPECT_EQ(bottom.rect.heightRows, 263 - 100 + 1);

    const BlockRectState top =
        normaliseBlock({50, 10}, {100, 100}, drawableRows(StripPositionKind::TopShown));
    EXPECT_EQ(top.blockInBounds, 0);
    // Row 10 becomes 36. Column 50 lies in the word that begins at column 48, and the offset is
    // that of the word.
    EXPECT_EQ(top.rect.topLeftOffset, pixelAddress(48, 36).offset);
}

// Counts how often each pixel of a row range was inverted by one outline.
std::vector<std::pair<int, int>> outlinePixels(Point anchor, Point cursor) {
    // On a blank rig a pixel inverted once in the three planes reads 7, and one inverted twice
    // reads 0 again and is not listed. The list runs row by row, so expected lists must too.
    Rig rig;
    toggleBlockOutline(rig.machine.display, normaliseBlock(anchor, cursor, {0, 299}).rect);
    std::vector<std::pair<int, int>> set;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 720; ++x)
            if (rig.pixel(x, y) == 7)
                set.emplace_back(x, y);
            else
                EXPECT_EQ(rig.pixel(x, y), 0);
    return set;
}

// With one row the top edge is also the bottom one, and with one column the left is also the
// right; such pixels must still be inverted just once.
TEST(ToggleBlockOutline, OutlinesOfThinBlocks) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(outlinePixels({10, 5}, {12, 5}), (P{{10, 5}, {11, 5}, {12, 5}}));          // one row
    EXPECT_EQ(outlinePixels({10, 5}, {11, 6}), (P{{10, 5}, {11, 5}, {10, 6}, {11, 6}})); // two rows
    EXPECT_EQ(outlinePixels({30, 5}, {30, 8}), (P{{30, 5}, {30, 6}, {30, 7}, {30, 8}})); // one column
    EXPECT_EQ(outlinePixels({14, 1}, {17, 3}),
              (P{{14, 1}, {15, 1}, {16, 1}, {17, 1}, {14, 2}, {17, 2}, {14, 3}, {15, 3}, {16, 3}, {17, 3}}));
}

TEST(ToggleBlockOutline, StopsAtTheLastColumnWhenTheCursorCornerIsPastIt) {
    // The square rule can put the cursor past column 719; nothing runs on into the next row.
    std::vector<std::pair<int, int>> expected;
    for (int y : {10, 12})
        for (int x = 700; x < 720; ++x) expected.emplace_back(x, y);
    // Row 11 has only its left edge, as the right one would lie at column 760. It goes in after
    // the 20 pixels of row 10.
    expected.insert(expected.begin() + 20, {700, 11});
    EXPECT_EQ(outlinePixels({700, 12}, {760, 10}), expected);
}

TEST(ToggleBlockOutline, TwiceRestores) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto before = rig.planesCopy();
    const BlockRect r = normaliseBlock({3, 250}, {700, 20}, {0, 299}).rect;
    toggleBlockOutline(rig.machine.display, r);
    toggleBlockOutline(rig.machine.display, r);
    EXPECT_EQ(rig.planesCopy(), before);
}

} // namespace
} // namespace miravelt
