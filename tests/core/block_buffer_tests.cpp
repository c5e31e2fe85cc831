/*
 * These tests check that blocks of the Canvas are captured into the block buffer, pasted back and
 * filled without touching a pixel outside them. Each one sets anchor and cursor, normalises them
 * into the block rectangle, and only then calls the capture, paste or fill that works on it. A
 * paste also depends on the image and row length that the last capture left in the buffer. What
 * must be on screen is worked out pixel by pixel in a PlaneModel taken from the picture
 * beforehand.
 */
#include "core/block_buffer.h"
#include "core/cursor.h"
#include "core/menu_strip.h"
#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

struct BufferRig : test::Rig {
    BufferRig() {
        // A plain Rig has an empty buffer, with which capture and paste are refused, so it is
        // given its full size here.
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        test::paintTestPattern(machine.display);
    }
    // The block from (x0, y0) to (x1, y1), corners inclusive.
    void setBlock(int x0, int y0, int x1, int y1) {
        // The anchor is the lower left corner and the cursor the upper right one. Normalising has
        // to follow, because capture, paste and fill take the block from the rectangle it works
        // out, not from the two points.
        ctx.input.anchor = {static_cast<int16_t>(x0), static_cast<int16_t>(y1)};
        ctx.input.cursor = {static_cast<int16_t>(x1), static_cast<int16_t>(y0)};
        normaliseBlock(ctx);
    }
    // The index counts words from the start of the plane's image, not bytes. Words are stored low
    // byte first, so the bytes 34 12 read as 0x1234.
    uint16_t bufferWord(int plane, int index) const {
        const auto& b = ctx.blockBuffer.bytes;
        const std::size_t at = BlockPlaneImageOffset[plane] + 2 * static_cast<std::size_t>(index);
        return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
    }
};

// The model after a copy of w x h pixels from (sx, sy) to (dx, dy) of the original.
PlaneModel copied(const PlaneModel& before, int sx, int sy, int dx, int dy, int w, int h) {
    // Pixels are read from the untouched picture and written to a second one, so the result is
    // right even where source and destination overlap.
    PlaneModel after = before;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) after.setColor(dx + x, dy + y, before.color(sx + x, sy + y));
    return after;
}

// Empty when the buffer holds the block left-aligned, rows packed, with
// every bit after the block's right edge 0.
std::string imageMismatch(const BufferRig& rig, const PlaneModel& picture, int sx, int sy, int w, int h) {
    // The row length is the one capture stored, so rows are found where a paste would look for
    // them.
    const int words = rig.ctx.blockBuffer.rowWords;
    for (int p = 0; p < 3; ++p)
        for (int row = 0; row < h; ++row)
            for (int k = 0; k < 16 * words; ++k) {
                // The leftmost pixel is the highest bit of its word: k = 17 is in the row's second
                // word, shifted down by 14.
                const int bit = (rig.bufferWord(p, words * row + k / 16) >> (15 - k % 16)) & 1;
                const int want = k < w ? (picture.color(sx + k, sy + row) >> p) & 1 : 0;
                if (bit != want)
                    return "plane " + std::to_string(p) + " row " + std::to_string(row) + " bit " +
                           std::to_string(k);
            }
    return {};
}

TEST(BlockBuffer, CopyReproducesTheBlockAtEveryBitPositionAndWidth) {
    BufferRig rig;
    test::paintTestPattern(rig.machine.display);
    const PlaneModel original = PlaneModel::of(rig.machine.display);
    constexpr int Height = 3;
    for (int width : {1, 15, 16, 17, 32, 273}) {
        // Source bits on both sides of the destination's, so the image is
        // sometimes one word shorter than the destination span and sometimes not.
        for (int sourceBit : {0, 1, 8, 15}) {
            for (int destinationBit = 0; destinationBit < 16; ++destinationBit) {
                const int sx = 32 + sourceBit, sy = 20;
                const int dx = 48 + destinationBit, dy = 100;
                // The rig is shared by all combinations, so the picture is put back before each
                // one; otherwise the last paste would be part of the next source.
                for (int p = 0; p < 3; ++p) {
                    auto bytes = rig.machine.display.planeBytes(static_cast<Plane>(p));
                    std::copy(original.planes[p].begin(), original.planes[p].end(), bytes.begin());
                }
                rig.setBlock(sx, sy, sx + width - 1, sy + Height - 1);
                const uint16_t sourceWords = rig.ctx.blockRect.rect.widthWords;
                ASSERT_TRUE(captureBlock(rig.ctx));
                // A row is as long as the span of words the source touches on the Canvas, not the
                // fewest that could hold its width: 16 pixels from bit 8 give two words, though
                // one would hold them.
                EXPECT_EQ(rig.ctx.blockBuffer.rowWords, sourceWords);
                EXPECT_EQ(imageMismatch(rig, original, sx, sy, width, Height), "")
                    << "width " << width << " source bit " << sourceBit;
                rig.setBlock(dx, dy, dx + width - 1, dy + Height - 1);
                ASSERT_TRUE(pasteBlock(rig.ctx));
                EXPECT_EQ(
                    firstDifference(copied(original, sx, sy, dx, dy, width, Height), rig.machine.display), "")
                    << "width " << width << " source bit " << sourceBit << " destination bit "
                    << destinationBit;
            }
        }
    }
}

TEST(BlockBuffer, OverlappingCopiesGetTheSourceAsItWas) {
    struct Shift {
        int dx, dy;
    };
    // Each shift is smaller than the 40 x 30 block, so source and destination overlap. Both signs
    // are tried because a direct copy in a fixed order would go wrong in one direction only.
    const Shift shifts[] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {17, 5}, {-1, -1}};
    for (const Shift& s : shifts) {
        BufferRig rig;
        const PlaneModel original = PlaneModel::of(rig.machine.display);
        rig.setBlock(100, 100, 139, 129);
        ASSERT_TRUE(captureBlock(rig.ctx));
        rig.setBlock(100 + s.dx, 100 + s.dy, 139 + s.dx, 129 + s.dy);
        ASSERT_TRUE(pasteBlock(rig.ctx));
        EXPECT_EQ(
            firstDifference(copied(original, 100, 100, 100 + s.dx, 100 + s.dy, 40, 30), rig.machine.display),
            "")
            << s.dx << "," << s.dy;
    }
}

TEST(BlockBuffer, TheLargestSourceFillsTheBufferExactly) {
    BufferRig rig;
    // Bytes past the three plane images must stay as they are.
    for (std::size_t i = 3 * BlockPlaneImageBytes; i < BlockBufferBytes; ++i)
        rig.ctx.blockBuffer.bytes[i] = 0xA5;
    const PlaneModel original = PlaneModel::of(rig.machine.display);
    // Fifteen bits before the block and 273 in it make 288, exactly 18 words. With 150 rows that
    // is 5400 bytes for each plane.
    rig.setBlock(15, 0, 287, 149); // 273 x 150 from bit 15
    EXPECT_EQ(rig.ctx.blockRect.rect.widthWords, 18);
    ASSERT_TRUE(captureBlock(rig.ctx));
    EXPECT_EQ(rig.ctx.blockBuffer.rowWords, 18);
    for (std::size_t i = 3 * BlockPlaneImageBytes; i < BlockBufferBytes; ++i)
        EXPECT_EQ(rig.ctx.blockBuffer.bytes[i], 0xA5) << i;
    for (int p = 0; p < 3; ++p) {
        for (int row = 0; row < 150; ++row) {
            // Bit 15 of a row's first word is the block's leftmost pixel, pixel
            // 273 is bit 15 of the 18th word, and every bit after it is 0.
            const int first = 18 * row;
            EXPECT_EQ((rig.bufferWord(p, first) >> 15) & 1, (original.color(15, row) >> p) & 1);
            EXPECT_EQ(rig.bufferWord(p, first + 17) & 0x7FFF, 0) << p << " " << row;
            EXPECT_EQ((rig.bufferWord(p, first + 17) >> 15) & 1, (original.color(287, row) >> p) & 1);
        }
    }
    // Column 400 begins a word, so an image captured from bit 15 is pasted at bit 0, and its last
    // row is the last of the Canvas.
    rig.setBlock(400, 150, 672, 299);
    ASSERT_TRUE(pasteBlock(rig.ctx));
    EXPECT_EQ(firstDifference(copied(original, 15, 0, 400, 150, 273, 150), rig.machine.display), "");
}

TEST(BlockBuffer, FillSetsEveryPixelOfTheBlockAndNoOther) {
    struct FillCase {
        int x0, y0, x1, y1;
        uint8_t color;
    };
    // The blocks lie inside one word (18 to 21), on both sides of a word boundary (15 and 16),
    // across whole rows, over whole words between two partial ones (33 to 97), in the bottom right
    // corner, on exactly one word (64 to 79) and on a single pixel.
    const FillCase cases[] = {
        {18, 5, 21, 5, 7},       {15, 0, 16, 299, 0}, {0, 10, 719, 12, 5}, {33, 40, 97, 90, 2},
        {700, 290, 719, 299, 1}, {64, 64, 79, 79, 6}, {5, 5, 5, 5, 3},
    };
    for (const FillCase& c : cases) {
        BufferRig rig;
        PlaneModel expected = PlaneModel::of(rig.machine.display);
        expected.fill(c.x0, c.y0, c.x1, c.y1, c.color);
        rig.setBlock(c.x0, c.y0, c.x1, c.y1);
        fillBlock(rig.ctx, c.color);
        EXPECT_EQ(firstDifference(expected, rig.machine.display), "") << c.x0 << "," << c.y0;
    }
}

TEST(BlockBuffer, FillLeavesRowsOutsideTheDrawableAreaAlone) {
    BufferRig rig;
    rig.ctx.strip.stripPosition = StripPositionKind::TopHidden;
    saveMenuStrip(rig.ctx); // the strip covers rows 0 to 35
    // Taken once the strip is on screen, so that its pixels too are among those the fill must
    // leave alone.
    PlaneModel expected = PlaneModel::of(rig.machine.display);
    expected.fill(50, 36, 100, 60, 4);
    // The cursor corner over the strip: only the drawable part is filled.
    rig.ctx.input.anchor = {50, 60};
    rig.ctx.input.cursor = {100, 10};
    normaliseBlock(rig.ctx);
    fillBlock(rig.ctx, 4);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockBuffer, BlocksThatDoNotFitAreRefusedUntouched) {
    {
        test::Rig rig; // no buffer allocated
        rig.ctx.input.anchor = {10, 20};
        rig.ctx.input.cursor = {40, 10};
        normaliseBlock(rig.ctx);
        EXPECT_FALSE(captureBlock(rig.ctx));
        EXPECT_TRUE(rig.ctx.blockBuffer.bytes.empty());
        // An image may be one word narrower than its destination, so two words would do for this
        // block, which touches three. That leaves the empty buffer as the reason for the refusal.
        rig.ctx.blockBuffer.rowWords = 2;
        const auto before = rig.planesCopy();
        EXPECT_FALSE(pasteBlock(rig.ctx));
        EXPECT_TRUE(rig.planesCopy() == before);
    }
    BufferRig rig;
    const auto before = rig.planesCopy();
    const auto bufferBefore = rig.ctx.blockBuffer.bytes;
    rig.setBlock(15, 0, 288, 10); // 19 words
    EXPECT_FALSE(captureBlock(rig.ctx));
    rig.setBlock(0, 0, 10, 150); // 151 rows
    EXPECT_FALSE(captureBlock(rig.ctx));
    // A refused capture changes neither the bytes nor the row length, so an earlier image would
    // still be there to paste.
    EXPECT_TRUE(rig.ctx.blockBuffer.bytes == bufferBefore);
    EXPECT_EQ(rig.ctx.blockBuffer.rowWords, 0);

    rig.setBlock(0, 0, 10, 10);
    EXPECT_FALSE(pasteBlock(rig.ctx)); // nothing captured yet
    rig.ctx.blockBuffer.rowWords = 1;
    rig.setBlock(15, 0, 40, 10); // three words from an image of one
    EXPECT_FALSE(pasteBlock(rig.ctx));
    EXPECT_TRUE(rig.planesCopy() == before);

    // The picture is copied again afterwards, since showing the strip changes it.
    saveMenuStrip(rig.ctx); // strip at the bottom over rows 264 to 299
    const auto withStrip = rig.planesCopy();
    rig.setBlock(0, 0, 10, 10);
    // This capture succeeds, so the paste below has a valid image and can only be refused for
    // where it goes.
    ASSERT_TRUE(captureBlock(rig.ctx));
    // The rows are given the other way round to put the cursor, not the anchor, on row 270. Fill
    // works on the drawable part of such a block, but capture and paste refuse it whole.
    rig.setBlock(0, 270, 10, 250); // the cursor corner over the strip
    EXPECT_FALSE(pasteBlock(rig.ctx));
    EXPECT_FALSE(captureBlock(rig.ctx));
    EXPECT_TRUE(rig.planesCopy() == withStrip);
}

} // namespace
} // namespace miravelt
