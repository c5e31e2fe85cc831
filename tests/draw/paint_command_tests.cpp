// The Paint command driven by keys: the mix, the captured pattern and its
// backup, the bounds of a pattern block, spraying, the Border menu, leaving
// for another command.

#include "core/keys.h"
#include "draw/paint_command.h"
#include "draw/paint_spray.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <string>

namespace miravelt {
namespace {

// The strip is shown at the bottom by the command: rows 0 to 263 are the drawing area.
constexpr int LastDrawableRow = 263;

// Leaves the strip on the Canvas, so pixel checks after it must keep to the drawing area. The key
// lists need no closing Esc: the rig supplies it when they run out.
Next runPaint(test::Rig& rig, std::initializer_list<uint16_t> keys) {
    rig.keys(keys);
    return paintCommand(rig.ctx);
}

// Calls expected exactly once for each pixel of the drawing area, which the spray test relies on
// to count dots. The first five misses are reported one by one and the rest only as a total, so
// that a wrong fill does not flood the log.
template <typename Expected> void expectDrawingArea(const test::Rig& rig, Expected expected) {
    int misses = 0;
    for (int y = 0; y <= LastDrawableRow; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            const int want = expected(x, y);
            if (rig.pixel(x, y) != want && ++misses <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(rig.pixel(x, y)) << ", not "
                              << want;
        }
    EXPECT_EQ(misses, 0);
}

// A 32 x 20 block at (329, 150), the one the Pattern item starts with at the
// starting cursor, in colours 1 to 7.
constexpr int BlockLeft = 329, BlockTop = 150;
// The colour is never 0, so the block stands out from black everywhere. One step right adds 3 and
// one step down adds 5, modulo 7, so a tile shifted by a single pixel either way shows. At (329,
// 150) the sum is 1737, which leaves 1, giving colour 2.
uint8_t blockColor(int x, int y) { return static_cast<uint8_t>(1 + (x * 3 + y * 5) % 7); }
// Covers x 329 to 360 and y 150 to 169, which puts the starting cursor (360, 150) on the block's
// top right pixel.
bool inBlock(int x, int y) {
    return x >= BlockLeft && x < BlockLeft + 32 && y >= BlockTop && y < BlockTop + 20;
}
void paintBlock(test::Rig& rig) {
    for (int y = BlockTop; y < BlockTop + 20; ++y)
        for (int x = BlockLeft; x < BlockLeft + 32; ++x)
            setPixel(rig.machine.display, x, y, blockColor(x, y));
}

TEST(PaintCommand, MixOfRedAndGreenAlternatesWithTheSeedRed) {
    test::Rig rig;
    // 'M' opens the mix, '2' and '4' answer its two lines, and 'R' with Enter fills from the
    // cursor.
    const Next next = runPaint(rig, {'M', '2', '4', 'R', key::Enter});
    EXPECT_EQ(next.to, Next::To::MainLoop);
    EXPECT_EQ(rig.ctx.pattern.paintMix, (std::array<uint8_t, 2>{2, 4}));
    EXPECT_FALSE(rig.ctx.pattern.patternCaptured);
    EXPECT_EQ(rig.pixel(360, 150), 2);
    // The seed's coordinates add up to 510, an even number, so the pixels with an even sum share
    // its colour 2 and the others get 4.
    expectDrawingArea(rig, [](int x, int y) { return (x + y) % 2 == 0 ? 2 : 4; });
    // The rows under the strip were not painted.
    const auto planes = rig.planesCopy();
    // The strip hides 36 rows, so their saved copy is 36 * RowBytes long in each of the three
    // 32768-byte planes. The copy is read because the strip itself now covers those rows on the
    // display.
    for (int p = 0; p < 3; ++p)
        for (int i = StripSaveOffset; i < StripSaveOffset + 36 * RowBytes; ++i)
            ASSERT_EQ(planes[static_cast<std::size_t>(p * 32768 + i)], 0);
}

TEST(PaintCommand, EscAtTheSecondMixLineReturnsToTheFirstOnTheColourPicked) {
    test::Rig rig;
    // Enter twice after the Esc takes the highlighted colours: red both times.
    runPaint(rig, {'M', '2', key::Esc, key::Enter, key::Enter});
    EXPECT_EQ(rig.ctx.pattern.paintMix, (std::array<uint8_t, 2>{2, 2}));

    test::Rig untouched;
    // Here the Esc is not followed by any Enter. A first line answered alone must not reach the
    // context, so both the mix and the pattern made from it stay at their starting value.
    runPaint(untouched, {'M', '2', key::Esc});
    EXPECT_EQ(untouched.ctx.pattern.paintMix, (std::array<uint8_t, 2>{1, 1}));
    EXPECT_EQ(untouched.ctx.pattern.paintPattern, mixPattern(1, 1));
}

TEST(PaintCommand, AOnePixelCaptureMakesSolidFills) {
    test::Rig rig;
    // The starting block has its anchor at (329, 169). Two steps left and two down take the cursor
    // from (360, 150) to (324, 170), beyond the anchor both ways, and the block shrinks to the
    // pixel under the cursor.
    setPixel(rig.machine.display, 324, 170, 5);
    // Anchor fixed, the cursor moved past it to the left and below: a 1 x 1 block at (324, 170).
    runPaint(rig, {'P', key::Insert, key::Left, key::Left, key::Down, key::Down, key::Enter, 'R', key::Right,
                   key::Right, key::Right, key::Enter});
    EXPECT_TRUE(rig.ctx.pattern.patternCaptured);
    EXPECT_EQ(rig.ctx.pattern.paintPattern.width, 1);
    EXPECT_EQ(rig.ctx.pattern.paintPattern.height, 1);
    EXPECT_EQ(rig.ctx.pattern.paintPattern.cells[0], 5);
    // The cell after the 1 x 1 tile must be cleared.
    EXPECT_EQ(rig.ctx.pattern.paintPattern.cells[1], 0);
    // The fill starts at (378, 170), three coarse steps to the right on black. The captured pixel
    // already has colour 5, so the whole area ends up in one colour.
    expectDrawingArea(rig, [](int, int) { return 5; });
}

TEST(PaintCommand, AFullSizeCaptureTilesFromTheSeed) {
    test::Rig rig;
    paintBlock(rig);
    // Capture at the start position, then fill the black around it from (180, 50).
    runPaint(rig, {'P',       key::Enter, 'R',       key::Left, key::Left, key::Left, key::Left, key::Left,
                   key::Left, key::Left,  key::Left, key::Left, key::Left, key::Up,   key::Up,   key::Up,
                   key::Up,   key::Up,    key::Up,   key::Up,   key::Up,   key::Up,   key::Up,   key::Enter});
    // Ten steps left and ten up: 360 - 180 and 150 - 100. The tile formula below depends on this
    // seed.
    ASSERT_EQ(rig.ctx.input.cursor, (Point{180, 50}));
    EXPECT_EQ(rig.ctx.pattern.paintPattern.width, 32);
    EXPECT_EQ(rig.ctx.pattern.paintPattern.height, 20);
    expectDrawingArea(rig, [](int x, int y) {
        // The fill spreads through black only, and the block has no black pixel, so it stays as
        // painted.
        if (inBlock(x, y)) return blockColor(x, y);
        // In C++ the remainder of a negative number is negative or zero, hence the second addition
        // and remainder. At y 0, -50 % 20 is -10, which becomes row 10 of the tile.
        const int r = ((y - 50) % 20 + 20) % 20, k = ((x - 180) % 32 + 32) % 32;
        return blockColor(BlockLeft + k, BlockTop + r);
    });
}

TEST(PaintCommand, TheCapturedPatternComesBackAfterAMixAtOnce) {
    test::Rig rig;
    paintBlock(rig);
    runPaint(rig, {'P', key::Enter});
    // This first rig only supplies the tile to compare with.
    const PaintPatternTile captured = rig.ctx.pattern.paintPattern;

    test::Rig again;
    paintBlock(again);
    // The mix puts the captured tile aside as the backup, and choosing 'P' again brings it back
    // before any Enter. The closing Esc does not undo that, the backup is used up, and the mix
    // colours 2 and 4 are kept.
    runPaint(again, {'P', key::Enter, 'M', '2', '4', 'P', key::Esc});
    EXPECT_TRUE(again.ctx.pattern.patternCaptured);
    EXPECT_EQ(again.ctx.pattern.paintPattern, captured);
    EXPECT_FALSE(again.ctx.pattern.backup.exists);
    EXPECT_EQ(again.ctx.pattern.paintMix, (std::array<uint8_t, 2>{2, 4}));
}

TEST(PaintCommand, APatternBlockOutOfBoundsIsNotCaptured) {
    struct Case {
        const char* name;
        Point cursor;
    };
    // The block reaches 31 pixels left of the cursor and 19 below it. From (360, 250) it would end
    // at row 269, past the last drawable row 263; from (10, 100) it would start at x -21.
    const Case cases[] = {
        {"lower rows under the strip", {360, 250}},
        {"left columns left of x 0", {10, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Rig rig;
        test::paintTestPattern(rig.machine.display);
        rig.ctx.input.cursor = c.cursor;
        runPaint(rig, {'P', key::Enter});
        EXPECT_FALSE(rig.ctx.pattern.patternCaptured);
        EXPECT_EQ(rig.ctx.pattern.paintPattern, mixPattern(1, 1));
    }
}

// A mask row is two 16-bit words, the left half first, with column 0 in the top bit. Column 16 is
// therefore bit 15 of the joined value, the top bit of words[1]. Callers must check that the
// column is within 0 to 31 and the row within the mask.
bool sprayDot(int row, int column) {
    const auto& words = SprayMask[static_cast<std::size_t>(row)];
    const uint32_t bits = static_cast<uint32_t>(words[0]) << 16 | words[1];
    return (bits >> (31 - column)) & 1;
}

TEST(PaintCommand, SprayingXorsTheMaskInTheCurrentColour) {
    struct Case {
        const char* name;
        uint8_t color;
        bool testPattern;
        int sprays;
        int narrowLeft, narrowDown; // steps of the cursor with the anchor fixed
        Point cursor;
        int left, top, width, height; // the block whose dots show
    };
    // A width and height of 0 mean that no dot may show: a second XOR cancels the first, and XOR
    // with colour 0 changes nothing. The narrow block has its cursor at (338, 162) and its anchor
    // at (329, 169), so it is 10 by 8. The clipped ones keep x 0 to 10 and rows 255 to 263.
    const Case cases[] = {
        {"white on black", 7, false, 1, 0, 0, {360, 150}, 329, 150, 32, 20},
        {"twice in one place", 7, false, 2, 0, 0, {360, 150}, 329, 150, 0, 0},
        {"colour 0", 0, true, 1, 0, 0, {360, 150}, 329, 150, 0, 0},
        {"cyan over a picture", 5, true, 1, 0, 0, {360, 150}, 329, 150, 32, 20},
        {"a narrow block", 7, false, 1, 22, 12, {360, 150}, 329, 162, 10, 8},
        // Clipped to the drawable area: the top-left part of the mask at the block's corner.
        {"clipped at the left edge", 7, false, 1, 0, 0, {10, 100}, 0, 100, 11, 20},
        {"clipped by the strip", 6, true, 1, 0, 0, {700, 255}, 669, 255, 32, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second rig gets the same picture but never runs the command, so it still holds what
        // was under the spray.
        test::Rig rig, before;
        if (c.testPattern) {
            test::paintTestPattern(rig.machine.display);
            test::paintTestPattern(before.machine.display);
        }
        rig.ctx.input.currentColor = c.color;
        rig.ctx.input.cursor = c.cursor;
        rig.keys({'S'});
        // Fixes the anchor, so that the steps below shrink the block instead of moving it.
        if (c.narrowLeft) rig.keys({key::Insert});
        // Coarse steps first: the keyboard buffer holds 32 keys.
        for (int i = 0; i < c.narrowLeft / 18; ++i) rig.keys({key::Left});
        // 22 to the left is one coarse step of 18 and four fine ones; 12 down is one of 10 and two
        // fine ones.
        for (int i = 0; i < c.narrowLeft % 18; ++i) rig.keys({key::FineLeft});
        for (int i = 0; i < c.narrowDown / 10; ++i) rig.keys({key::Down});
        for (int i = 0; i < c.narrowDown % 10; ++i) rig.keys({key::FineDown});
        for (int i = 0; i < c.sprays; ++i) rig.keys({key::Enter});
        paintCommand(rig.ctx);
        int dots = 0;
        expectDrawingArea(rig, [&](int x, int y) {
            const uint8_t was = before.pixel(x, y);
            const int row = y - c.top, column = x - c.left;
            if (row < 0 || row >= c.height || column < 0 || column >= c.width || !sprayDot(row, column))
                return int{was};
            ++dots;
            return was ^ c.color;
        });
        // Picture and expectation both come from SprayMask, so an empty mask would pass the pixel
        // check; the count of 38 dots in a full block rules that out.
        if (c.width == 32 && c.height == 20) {
            EXPECT_EQ(dots, 38);
        }
    }
}

TEST(PaintCommand, SprayReArmsTheEnterLatchOnlyUnderTheContinuousBrush) {
    for (const BrushModeKind brush : {BrushModeKind::Continuous, BrushModeKind::Singular}) {
        test::Rig rig;
        rig.ctx.system.brushMode = brush;
        // The latch starts cleared, so finding it set afterwards shows that the spray armed it.
        rig.ctx.mouse.enterLatch = false;
        runPaint(rig, {'S', key::Enter});
        EXPECT_EQ(rig.ctx.mouse.enterLatch, brush == BrushModeKind::Continuous);
    }
}

TEST(PaintCommand, BorderMenuRemembersItsColourAndTheFillStopsAtIt) {
    test::Rig rig;
    for (int x = 300; x <= 420; ++x) {
        setPixel(rig.machine.display, x, 100, 7);
        setPixel(rig.machine.display, x, 200, 7);
    }
    for (int y = 100; y <= 200; ++y) {
        setPixel(rig.machine.display, 300, y, 7);
        setPixel(rig.machine.display, 420, y, 7);
    }
    // Esc at the Border menu comes back to the Paint menu on Border; Esc at
    // the point comes back to the Border menu on the colour chosen.
    runPaint(rig, {'B', key::Esc, key::Enter, '7', key::Esc, key::Enter, key::Enter});
    EXPECT_EQ(rig.ctx.paint.borderColor, 7);
    expectDrawingArea(rig, [](int x, int y) {
        if (x > 300 && x < 420 && y > 100 && y < 200) return 1;
        return (x == 300 || x == 420) && y >= 100 && y <= 200   ? 7
               : (y == 100 || y == 200) && x >= 300 && x <= 420 ? 7
                                                                : 0;
    });
}

TEST(PaintCommand, AnotherCommandKeyLeavesWithTheIconBackToNormal) {
    // Each item is left while it waits for a point, and the small 'l' must work as a command key
    // there. The casts give the braced list one element type, which the loop needs.
    for (const uint16_t item : {uint16_t{'R'}, uint16_t{'S'}, uint16_t{'P'}}) {
        test::Rig rig;
        const auto image = rig.ctx.strip.iconBarImage;
        const Next next = runPaint(rig, {item, 'l'});
        EXPECT_EQ(next.to, Next::To::Dispatch);
        EXPECT_EQ(next.chosenIndex, CommandIndex::Lines);
        EXPECT_EQ(rig.ctx.strip.iconBarImage, image);
    }
}

} // namespace
} // namespace miravelt
