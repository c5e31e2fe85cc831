/*
 * Writes paint patterns to a file and reads them back, checking the bytes, the paint state and the
 * paint box drawn in the icon bar. A file is two 16-bit words, width and height, followed by one
 * byte per cell. A successful read replaces the pattern, marks it as captured and drops the
 * backup; a refused one must leave all three alone, so the tests set them to known values first.
 */
#include "files/pattern_file.h"

#include "display/pixel.h"

#include "files/pattern_format.h"
#include "support/file_rig.h"

#include <gtest/gtest.h>

#include <random>

namespace miravelt {
namespace {

using test::FileRig;

// Rebuilds a color from the icon bar image, whose three planes lie one after another: plane p
// contributes bit p, so a pixel set in planes 0 and 2 gives 1 + 4 = 5.
uint8_t iconBarPixel(const Context& ctx, int x, int row) {
    const PixelAddress a = pixelAddress(x, row);
    uint8_t color = 0;
    for (int p = 0; p < 3; ++p) {
        const uint8_t* word = ctx.strip.iconBarImage.data() + p * IconBarPlaneBytes + a.offset;
        if (loadPlaneWord(word) & a.mask()) color |= static_cast<uint8_t>(1 << p);
    }
    return color;
}

PaintPatternTile randomPattern(std::mt19937& random, int width, int height) {
    PaintPatternTile p;
    // Cells past width * height must be 0, because a pattern read from a file has them 0 and whole
    // tiles are compared. The used cells are packed without gaps: at width 5, the second row
    // starts at cell 5.
    p.cells.fill(0);
    p.width = static_cast<uint16_t>(width);
    p.height = static_cast<uint16_t>(height);
    for (int i = 0; i < width * height; ++i)
        p.cells[static_cast<std::size_t>(i)] = static_cast<uint8_t>(random() % 8);
    return p;
}

TEST(PatternFile, SizesOfTheLargestAndSmallestPattern) {
    FileRig rig;
    std::mt19937 random(1);
    rig.ctx.pattern.paintPattern = randomPattern(random, 32, 20);
    ASSERT_TRUE(writePatternFile(rig.ctx, "BIG.PAT"));
    const auto big = rig.fileBytes("BIG.PAT");
    ASSERT_EQ(big.size(), 644u);
    EXPECT_EQ(std::vector<uint8_t>(big.begin(), big.begin() + 4), (std::vector<uint8_t>{32, 0, 20, 0}));
    EXPECT_TRUE(std::equal(big.begin() + 4, big.end(), rig.ctx.pattern.paintPattern.cells.begin()));

    rig.ctx.pattern.paintPattern = randomPattern(random, 1, 1);
    // A fixed color makes the whole five-byte file predictable.
    rig.ctx.pattern.paintPattern.cells[0] = 6;
    ASSERT_TRUE(writePatternFile(rig.ctx, "DOT.PAT"));
    EXPECT_EQ(rig.fileBytes("DOT.PAT"), (std::vector<uint8_t>{1, 0, 1, 0, 6}));
}

TEST(PatternFile, RandomPatternsComeBackAndTakeOverFromAMix) {
    FileRig rig;
    std::mt19937 random(2);
    for (int round = 0; round < 20; ++round) {
        const PaintPatternTile saved =
            randomPattern(random, 1 + static_cast<int>(random() % 32), 1 + static_cast<int>(random() % 20));
        rig.ctx.pattern.paintPattern = saved;
        ASSERT_TRUE(writePatternFile(rig.ctx, "ONE.PAT"));
        // The read has to undo all of this: another tile, a cleared captured flag and an existing
        // backup.
        rig.ctx.pattern.paintPattern = mixPattern(2, 4);
        rig.ctx.pattern.patternCaptured = false;
        rig.ctx.pattern.backup.exists = true;
        // The name is given in small letters on purpose: it must find ONE.PAT.
        ASSERT_EQ(readPatternFile(rig.ctx, "one.pat"), FileRead::Done);
        EXPECT_EQ(rig.ctx.pattern.paintPattern, saved) << "every cell past the pattern 0 too";
        EXPECT_TRUE(rig.ctx.pattern.patternCaptured);
        EXPECT_FALSE(rig.ctx.pattern.backup.exists);
        // The paint box shows the new pattern: its top-left cell, and the white line right of its first row.
        EXPECT_EQ(iconBarPixel(rig.ctx, 41, 1), saved.cells[0]);
        EXPECT_EQ(iconBarPixel(rig.ctx, 41 + saved.width, 1), 7);
    }
}

TEST(PatternFile, BrokenFilesAreRefusedAndThePatternStays) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PatternFileCheck expected;
    };
    // The sizes are judged before the cell count, so 33 by 1 without any cells is BadSize and not
    // Short. A width of bytes 1, 1 is 1 + 256 = 257; taking the low byte alone would pass it as 1.
    // Two by two needs 4 + 4 = 8 bytes, and the second case has 7.
    const Case cases[] = {
        {"shorter than the header", {1, 0, 1}, PatternFileCheck::Short},
        {"cells cut short", {2, 0, 2, 0, 1, 2, 3}, PatternFileCheck::Short},
        {"C 0", {0, 0, 1, 0}, PatternFileCheck::BadSize},
        {"C 33", {33, 0, 1, 0}, PatternFileCheck::BadSize},
        {"R 0", {1, 0, 0, 0, 1}, PatternFileCheck::BadSize},
        {"R 21", {1, 0, 21, 0}, PatternFileCheck::BadSize},
        {"C 257 (high byte)", {1, 1, 1, 0, 1}, PatternFileCheck::BadSize},
        {"cell 8", {2, 0, 1, 0, 7, 8}, PatternFileCheck::BadColor},
        {"bytes after a whole file", {1, 0, 1, 0, 7, 9, 9}, PatternFileCheck::Complete},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkPatternFile(c.bytes), c.expected) << c.what;
        FileRig rig;
        rig.ctx.pattern.paintPattern = mixPattern(3, 5);
        rig.ctx.pattern.backup.exists = true;
        rig.putFile("TEST.PAT", c.bytes);
        const FileRead read = readPatternFile(rig.ctx, "TEST.PAT");
        // The extra bytes are 9, which is no valid color, yet the file is accepted: only the cells
        // that the header announces are examined.
        if (c.expected == PatternFileCheck::Complete) {
            EXPECT_EQ(read, FileRead::Done) << c.what;
            continue;
        }
        EXPECT_EQ(read, FileRead::Refused) << c.what;
        EXPECT_EQ(rig.ctx.pattern.paintPattern, mixPattern(3, 5)) << c.what;
        EXPECT_FALSE(rig.ctx.pattern.patternCaptured) << c.what;
        EXPECT_TRUE(rig.ctx.pattern.backup.exists) << c.what;
    }
}

} // namespace
} // namespace miravelt
