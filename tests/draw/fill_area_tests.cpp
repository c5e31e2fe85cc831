// The area fill: its boundaries, its pattern anchoring, the row bounds of the
// strip, the key test and the 100-entry queue, and the word-wide fill against
// a pixel-by-pixel transcription of the span rules on random pictures.

#include "core/keys.h"
#include "display/strip_geometry.h"
#include "draw/fill_area.h"
#include "draw/fill_queue.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

namespace miravelt {
namespace {

// With a tile of one cell, each coordinate wraps to cell 0, so the seed has no influence on the
// colour.
PaintPatternTile solidPattern(uint8_t color) {
    PaintPatternTile p;
    p.width = 1;
    p.height = 1;
    p.cells[0] = color;
    return p;
}

// The tile's top-left cell lies on the seed and repeats in all directions. C++ remainders keep the
// sign of the dividend, hence the second wrap: with seed.x 100 and width 3, x 98 gives -2, then 1.
// Cells are packed by the tile's own width, not by the widest allowed.
uint8_t cellOf(const PaintPatternTile& p, Point seed, int x, int y) {
    const int r = ((y - seed.y) % p.height + p.height) % p.height;
    const int k = ((x - seed.x) % p.width + p.width) % p.width;
    return p.cells[static_cast<std::size_t>(r * p.width + k)];
}

// Bit p of the colour decides whether plane p is filled or cleared, so colour 3 sets planes 0 and
// 1 and clears plane 2. Only the Canvas bytes are written; the save area behind them keeps its
// contents.
void fillCanvas(DisplayMemory& d, uint8_t color) {
    for (int p = 0; p < 3; ++p) {
        auto bytes = d.planeBytes(static_cast<Plane>(p));
        std::fill(bytes.begin(), bytes.begin() + CanvasBytes,
                  static_cast<uint8_t>(color & (1 << p) ? 0xFF : 0));
    }
}

void rectOutline(DisplayMemory& d, int x0, int y0, int x1, int y1, uint8_t color) {
    for (int x = x0; x <= x1; ++x) {
        setPixel(d, x, y0, color);
        setPixel(d, x, y1, color);
    }
    for (int y = y0; y <= y1; ++y) {
        setPixel(d, x0, y, color);
        setPixel(d, x1, y, color);
    }
}

// One description feeds both runFill and referenceFill, so the two fills cannot differ in their
// inputs. The border colour matters to the reference only in Border mode. The strip stands last
// with a default so that brace lists may leave it out.
struct FillSetup {
    Point seed;
    FillMode mode;
    uint8_t border;
    PaintPatternTile pattern;
    StripPositionKind strip = StripPositionKind::BottomHidden;
};

// The seed travels as the cursor position; fillArea takes no arguments beyond the context, so
// everything has to be stored there before the call.
void runFill(test::Rig& rig, const FillSetup& s) {
    rig.ctx.input.cursor = s.seed;
    rig.ctx.paint.fillMode = s.mode;
    rig.ctx.paint.borderColor = s.border;
    rig.ctx.pattern.paintPattern = s.pattern;
    rig.ctx.strip.stripPosition = s.strip;
    fillArea(rig.ctx);
}

// Checks every Canvas pixel against the expected colour, reporting the first few misses.
template <typename Expected> void expectCanvas(const test::Rig& rig, Expected expected) {
    // All misses are counted but only the first five are printed, since one wrong span could
    // otherwise flood the log with thousands of lines.
    int misses = 0;
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            const int want = expected(x, y);
            if (rig.pixel(x, y) != want && ++misses <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(rig.pixel(x, y)) << ", not "
                              << want;
        }
    EXPECT_EQ(misses, 0);
}

// The span rules followed pixel by pixel, step by step, for comparison.
void referenceFill(DisplayMemory& d, const FillSetup& s) {
    // A painted run waiting to be followed: its left end, row and length, and whether the row
    // above or the row below it is to be scanned next.
    struct Entry {
        int x, y, length;
        bool up;
    };
    const RowRange rows = drawableRows(s.strip);
    const uint8_t seedColor = pixelColor(d, s.seed.x, s.seed.y);
    if (s.mode == FillMode::Border && seedColor == s.border) return;
    // Reads the picture as it is now, painted pixels included. A Replacement fill passes through
    // the colour the seed had at the start, a Border fill through anything but the border colour.
    auto passable = [&](int x, int y) {
        const uint8_t c = pixelColor(d, x, y);
        return s.mode == FillMode::Replacement ? c == seedColor : c != s.border;
    };
    // Tells whether the pixel really changed; runAt decides from this whether neighbouring rows
    // need a look.
    auto paint = [&](int x, int y) {
        const uint8_t cell = cellOf(s.pattern, s.seed, x, y);
        if (pixelColor(d, x, y) == cell) return false;
        setPixel(d, x, y, cell);
        return true;
    };
    std::deque<Entry> queue;
    // Starting with remaining at 0 makes the seed run always count as overhanging, so the row
    // below is queued even if nothing changed. On an empty Canvas with the seed at (360, 150), the
    // scan right leaves remaining at -360, the scan left extends the run to 720 pixels, and the
    // entry for below is queued before the one for above.
    bool up = true, skipped = false;
    int remaining = 0, y = s.seed.y;
    // Paints the run through column p on row y, queues the rows it leads to and returns the first
    // column right of it. Only the scan to the right lowers remaining, so x + remaining stays
    // equal to the end of the parent span; that keeps the caller from stepping past column 719.
    auto runAt = [&](int p) {
        int length = 0, x = p, left = p;
        bool rightChanged = false, leftChanged = false;
        while (x <= 719 && passable(x, y)) {
            rightChanged |= paint(x, y);
            ++length;
            --remaining;
            ++x;
        }
        // After a skipped pixel the left neighbour is known to be impassable, so only a run at the
        // very start of the span, or the seed run, looks left of p.
        if (!skipped)
            for (int lx = p - 1; lx >= 0 && passable(lx, y); --lx) {
                leftChanged |= paint(lx, y);
                ++length;
                left = lx;
            }
        auto put = [&](bool direction) {
            // The entry that arrives at a full queue is lost, not the oldest one. The comparison
            // with fillArea depends on the same limit of 100 and on the same order of the two puts
            // below.
            if (queue.size() < 100) queue.push_back({left, y, length, direction});
        };
        // A run that reaches beyond its parent span may open into pixels on the parent's side, so
        // the scan turns back there. With a parent of 10 pixels and a run reaching 5 further
        // right, remaining ends at -5 and the opposite direction is queued.
        if (leftChanged || remaining < 0) put(!up);
        if (rightChanged || leftChanged) put(up);
        return x;
    };
    runAt(s.seed.x);
    for (;;) {
        Entry e{};
        int next = 0;
        // Entries leading outside the drawable rows are dropped here, when taken, and not when
        // queued, so until then they use up room in the queue.
        do {
            if (queue.empty()) return;
            e = queue.front();
            queue.pop_front();
            next = e.y + (e.up ? -1 : 1);
        } while (!rows.contains(next));
        // runAt reads up, y and remaining through its captures, so all of them must be set from
        // the entry before the first scan.
        up = e.up;
        y = next;
        remaining = e.length;
        skipped = false;
        int x = e.x;
        // Walks the columns of the parent span on the new row. For a span of 8 from column 10 with
        // a wall at 13, the first run paints from 12 back to 10 or further left, 13 is skipped,
        // and a second run starts at 14 with 4 columns remaining.
        while (remaining > 0) {
            if (passable(x, y)) {
                const int stop = runAt(x);
                if (remaining > 0) {
                    x = stop;
                    skipped = false;
                }
            } else {
                skipped = true;
                --remaining;
                ++x;
            }
        }
    }
}

TEST(FillQueue, KeepsOrderAcrossTheWrapAndDropsWhatComesWhileFull) {
    FillQueue q;
    // The row field serves as a serial number, so the order of the entries taken can be checked
    // directly.
    for (uint16_t i = 0; i < 100; ++i) EXPECT_TRUE(q.put({i, 1, 1}));
    EXPECT_FALSE(q.put({500, 1, 1}));
    EXPECT_EQ(q.size(), 100);
    for (uint16_t i = 0; i < 30; ++i) EXPECT_EQ(q.take().rowAndDirection, i);
    // Thirty takes free thirty places, so these entries go in behind numbers 30 to 99 and the ring
    // is full again, now with its contents wrapped round.
    for (uint16_t i = 100; i < 130; ++i) EXPECT_TRUE(q.put({i, 1, 1}));
    EXPECT_FALSE(q.put({501, 1, 1}));
    for (uint16_t i = 30; i < 130; ++i) EXPECT_EQ(q.take().rowAndDirection, i);
    EXPECT_TRUE(q.empty());
}

// The branch-free put keeps what is wanted, in order, across the wrap, and
// drops what comes while the ring is full, as put does.
TEST(FillQueue, PutIfKeepsTheWantedEntriesAndDropsWhatComesWhileFull) {
    FillQueue q;
    std::deque<uint16_t> kept;
    for (uint16_t i = 0; i < 60; ++i) {
        q.putIf(i % 3 != 0, {i, 1, 1});
        if (i % 3 != 0) kept.push_back(i);
    }
    // Of the 60 offers, the 20 multiples of 3 are unwanted, which leaves 40; taking 30 of them
    // leaves 10 and moves the start of the ring forward.
    EXPECT_EQ(q.size(), 40);
    for (int i = 0; i < 30; ++i, kept.pop_front()) EXPECT_EQ(q.take().rowAndDirection, kept.front());
    for (uint16_t i = 100; i < 200; ++i) {
        q.putIf(true, {i, 1, 1});
        if (kept.size() < FillQueue::Capacity) kept.push_back(i); // 90 of them fit
    }
    q.putIf(true, {999, 1, 1});
    q.putIf(false, {998, 1, 1});
    EXPECT_EQ(q.size(), FillQueue::Capacity);
    for (; !kept.empty(); kept.pop_front()) EXPECT_EQ(q.take().rowAndDirection, kept.front());
    EXPECT_TRUE(q.empty());
}

TEST(FillArea, BorderFillPaintsExactlyTheInsideOfAClosedOutline) {
    test::Rig rig;
    rectOutline(rig.machine.display, 10, 5, 30, 15, 7);
    runFill(rig, {{20, 10}, FillMode::Border, 7, solidPattern(1)});
    int inside = 0;
    expectCanvas(rig, [&](int x, int y) {
        // The count is a side effect of the expected colour: it shows that the interior rule held
        // for all 19 x 9 pixels and was not skipped by a mistaken condition.
        if (x >= 11 && x <= 29 && y >= 6 && y <= 14) return (++inside, 1);
        const bool outline =
            ((x == 10 || x == 30) && y >= 5 && y <= 15) || ((y == 5 || y == 15) && x >= 10 && x <= 30);
        return outline ? 7 : 0;
    });
    EXPECT_EQ(inside, 19 * 9);
}

TEST(FillArea, WholeCanvasTakesTheCheckerboardAnchoredAtTheSeed) {
    test::Rig rig;
    // The seed has an even coordinate sum and takes the first colour, so even sums are 2 and odd
    // sums 3 over the whole Canvas; a seed with an odd sum would swap them.
    runFill(rig, {{100, 100}, FillMode::Replacement, 0, mixPattern(2, 3)});
    EXPECT_EQ(rig.pixel(100, 100), 2);
    expectCanvas(rig, [](int x, int y) { return (x + y) % 2 == 0 ? 2 : 3; });
}

TEST(FillArea, CapturedSizedPatternsTileFromTheSeed) {
    // Widths and heights that do not divide the row, and seeds in every word position.
    struct Case {
        uint16_t width, height;
        Point seed;
    };
    for (const Case c : {Case{1, 1, {0, 0}}, Case{7, 3, {719, 299}}, Case{32, 20, {357, 141}},
                         Case{13, 17, {16, 5}}, Case{31, 1, {15, 290}}, Case{2, 19, {704, 0}}}) {
        test::Rig rig;
        PaintPatternTile p;
        p.width = c.width;
        p.height = c.height;
        // Cells run from 1 to 7 and are never 0, the colour of the blank Canvas, so a pixel left
        // unpainted cannot be mistaken for a painted one. Cell 7, for example, is 1 + (35 + 2) % 7
        // = 3.
        for (std::size_t i = 0; i < PatternCells; ++i)
            p.cells[i] = static_cast<uint8_t>(1 + (i * 5 + i / 3) % 7);
        runFill(rig, {c.seed, FillMode::Replacement, 0, p});
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        expectCanvas(rig, [&](int x, int y) { return cellOf(p, c.seed, x, y); });
    }
}

TEST(FillArea, FillsThatMustChangeNothing) {
    // On the test pattern; the pattern or border colour of the first two is the seed's own.
    struct Case {
        const char* name;
        FillMode mode;
        Point seed;
        StripPositionKind strip;
    };
    // With the strip at the bottom the drawable rows end at 263, which puts row 280 under it; with
    // the strip at the top they begin at 36, which puts row 20 under it.
    const Case cases[] = {
        {"pattern of the seed colour only",
         FillMode::Replacement,
         {200, 100},
         StripPositionKind::BottomHidden},
        {"seed of the border colour", FillMode::Border, {201, 100}, StripPositionKind::BottomHidden},
        {"seed under a strip at the bottom",
         FillMode::Replacement,
         {200, 280},
         StripPositionKind::BottomShown},
        {"seed over a strip at the top", FillMode::Replacement, {200, 20}, StripPositionKind::TopShown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Rig rig;
        test::paintTestPattern(rig.machine.display);
        const uint8_t seedColor = rig.pixel(c.seed.x, c.seed.y);
        // The first two cases rely on the colours to change nothing. The strip cases paint 7 minus
        // the seed colour, which can never equal it (2 gives 5), so a fill that did start would
        // show.
        const bool seedRows = c.strip == StripPositionKind::BottomHidden;
        const uint8_t other = static_cast<uint8_t>(7 - seedColor);
        const auto before = rig.planesCopy();
        runFill(rig, {c.seed, c.mode, seedColor, solidPattern(seedRows ? seedColor : other), c.strip});
        EXPECT_EQ(rig.planesCopy(), before);
    }
}

TEST(FillArea, TheShownStripBoundsTheRows) {
    struct Case {
        StripPositionKind strip;
        int first, last;
    };
    for (const Case c :
         {Case{StripPositionKind::BottomShown, 0, 263}, Case{StripPositionKind::TopShown, 36, 299},
          Case{StripPositionKind::TopHidden, 0, 299}}) {
        test::Rig rig;
        runFill(rig, {{360, 150}, FillMode::Replacement, 0, solidPattern(1), c.strip});
        SCOPED_TRACE(static_cast<int>(c.strip));
        expectCanvas(rig, [&](int, int y) { return y >= c.first && y <= c.last ? 1 : 0; });
        // The strip save area beside the picture is never touched.
        const auto planes = rig.planesCopy();
        // planesCopy lays the three planes end to end, 32768 bytes apiece, so byte i of plane 1 is
        // at 32768 + i. The bytes from CanvasBytes on must still hold their initial zeros.
        for (int p = 0; p < 3; ++p)
            for (int i = CanvasBytes; i < 32768; ++i)
                ASSERT_EQ(planes[static_cast<std::size_t>(p * 32768 + i)], 0);
    }
}

TEST(FillArea, AreasTouchingAtACornerAreFilledOneAtATime) {
    test::Rig rig;
    fillCanvas(rig.machine.display, 7);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            setPixel(rig.machine.display, 100 + x, 100 + y, 0);
            setPixel(rig.machine.display, 110 + x, 110 + y, 0);
        }
    auto inA = [](int x, int y) { return x >= 100 && x < 110 && y >= 100 && y < 110; };
    auto inB = [](int x, int y) { return x >= 110 && x < 120 && y >= 110 && y < 120; };
    // The squares meet only diagonally, at (109, 109) and (110, 110). A span is followed only into
    // the columns directly above or below it, so the fill cannot cross the corner.
    runFill(rig, {{105, 105}, FillMode::Replacement, 0, solidPattern(4)});
    expectCanvas(rig, [&](int x, int y) { return inA(x, y) ? 4 : inB(x, y) ? 0 : 7; });
    runFill(rig, {{119, 119}, FillMode::Replacement, 0, solidPattern(4)});
    expectCanvas(rig, [&](int x, int y) { return inA(x, y) || inB(x, y) ? 4 : 7; });
}

TEST(FillArea, AWaitingKeyStopsTheFillAfterTheSeedRunAndIsLost) {
    test::Rig rig;
    // The seed run spans all of row 150 before the keys are noticed. Both keys must then be gone,
    // not just the first, or the rest would reach the next command.
    rig.keys({'A', key::Right});
    runFill(rig, {{360, 150}, FillMode::Replacement, 0, solidPattern(1)});
    expectCanvas(rig, [](int, int y) { return y == 150 ? 1 : 0; });
    EXPECT_FALSE(rig.machine.keyWaiting());
}

TEST(FillArea, TooManyWaitingSpansLeaveGapsOfACombUnpainted) {
    test::Rig rig;
    // Teeth in columns 3, 7, 11 and so on leave 180 gaps of three columns, open at the top. Row 10
    // is painted in all of them, but each then asks for a queue place to go on downwards and only
    // 100 exist, so the later gaps, to the right, are cut off.
    auto tooth = [](int x, int y) { return y >= 10 && x % 4 == 3; };
    for (int y = 10; y < CanvasHeight; ++y)
        for (int x = 3; x < CanvasWidth; x += 4) setPixel(rig.machine.display, x, y, 7);
    runFill(rig, {{360, 5}, FillMode::Border, 7, solidPattern(1)});
    int unpaintedGaps = 0, paintedGaps = 0;
    for (int x = 0; x < CanvasWidth; ++x) {
        for (int y = 0; y < CanvasHeight; ++y) {
            const uint8_t c = rig.pixel(x, y);
            if (tooth(x, y))
                ASSERT_EQ(c, 7) << x << ", " << y;
            else if (y < 11)
                ASSERT_EQ(c, 1) << x << ", " << y; // the open rows and the first row of every gap
            else
                ASSERT_TRUE(c == 0 || c == 1) << x << ", " << y;
        }
        // The last row shows whether a gap was followed to its end; the counts are of columns,
        // three to a gap.
        if (!tooth(x, 299)) ++(rig.pixel(x, 299) == 1 ? paintedGaps : unpaintedGaps);
    }
    EXPECT_GT(paintedGaps, 0);
    EXPECT_GT(unpaintedGaps, 0);
    // The unpainted ones are at the right.
    EXPECT_EQ(rig.pixel(0, 299), 1);
    EXPECT_EQ(rig.pixel(718, 299), 0);
}

// Random pictures of a few colours: noise, bars and boxes, giving regions with
// many holes, narrow passages and queue overflows; and corridors one to five
// pixels wide between walls with doors, at every alignment to the plane words.
void randomPicture(DisplayMemory& d, std::mt19937& random, int kind) {
    std::uniform_int_distribution<int> color(0, 7), coin(0, 99);
    // Boxes (kind 2) start on colour 3; the other kinds start on black.
    fillCanvas(d, static_cast<uint8_t>(kind == 2 ? 3 : 0));
    if (kind == 3) {
        // A wall every 2 to 6 columns leaves corridors 1 to 5 pixels wide, and the phase shifts
        // them against the words of the planes.
        const int pitch = std::uniform_int_distribution<int>(2, 6)(random);
        const int phase = std::uniform_int_distribution<int>(0, pitch - 1)(random);
        const int rowPitch = std::uniform_int_distribution<int>(3, 9)(random);
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x) {
                // About 7 in 100 wall pixels stay open as doors. Cross walls have more holes, with
                // 20 in 100 left out.
                const bool wall =
                    (x + phase) % pitch == 0 ? coin(random) < 93 : y % rowPitch == 0 && coin(random) < 80;
                if (wall) setPixel(d, x, y, 7);
            }
        return;
    }
    if (kind == 0) {
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                if (coin(random) < 12) setPixel(d, x, y, static_cast<uint8_t>(color(random) | 1));
    } else {
        // Kind 1 draws 900 bars of colour 7, alternately vertical and horizontal and up to 120
        // long. Kind 2 draws 300 boxes, n wide and n / 2 high, so a length of 1 draws nothing.
        // Whatever passes the right or bottom edge is cut off.
        std::uniform_int_distribution<int> px(0, 719), py(0, 299), len(1, kind == 1 ? 120 : 40);
        for (int i = 0; i < (kind == 1 ? 900 : 300); ++i) {
            const int x = px(random), y = py(random), n = len(random);
            const uint8_t c = static_cast<uint8_t>(kind == 1 ? 7 : color(random));
            for (int k = 0; k < n; ++k) {
                if (kind == 1 && i % 2 == 0) {
                    if (y + k < CanvasHeight) setPixel(d, x, y + k, c);
                } else if (kind == 1) {
                    if (x + k < CanvasWidth) setPixel(d, x + k, y, c);
                } else {
                    for (int j = 0; j < n / 2 && y + j < CanvasHeight; ++j)
                        if (x + k < CanvasWidth) setPixel(d, x + k, y + j, c);
                }
            }
        }
    }
}

TEST(FillArea, MatchesThePixelByPixelSpanRulesOnRandomPictures) {
    // A fixed seed repeats the same pictures on each run with a given standard library, so a
    // failing trial number can be run again.
    std::mt19937 random(20240611);
    const StripPositionKind strips[] = {StripPositionKind::BottomHidden, StripPositionKind::BottomShown,
                                        StripPositionKind::TopShown};
    int changed = 0;
    // The remainders by 4 and 3 pair each picture kind with each strip position four times in 48
    // trials. Noise and boxes, the even kinds, always get a Replacement fill; bars and corridors
    // always get a Border fill, whose border is their wall colour 7.
    for (int trial = 0; trial < 48; ++trial) {
        test::Rig fast, slow;
        // The generator is copied before the first picture advances it, so both rigs receive the
        // same picture; random then carries on for the settings.
        std::mt19937 same = random;
        randomPicture(fast.machine.display, random, trial % 4);
        randomPicture(slow.machine.display, same, trial % 4);
        const auto picture = fast.planesCopy();

        FillSetup s;
        s.strip = strips[trial % 3];
        const RowRange rows = drawableRows(s.strip);
        // The seed is kept inside the drawable rows because referenceFill checks the rows of
        // queued spans but not that of the seed.
        s.seed = {static_cast<int16_t>(std::uniform_int_distribution<int>(0, 719)(random)),
                  static_cast<int16_t>(std::uniform_int_distribution<int>(rows.first, rows.last)(random))};
        s.mode = trial % 2 ? FillMode::Border : FillMode::Replacement;
        s.border = static_cast<uint8_t>(trial % 2 ? 7 : 0);
        s.pattern.width = static_cast<uint16_t>(std::uniform_int_distribution<int>(1, 32)(random));
        s.pattern.height = static_cast<uint16_t>(std::uniform_int_distribution<int>(1, 20)(random));
        // Cells may repeat the seed colour or the border colour, so painted pixels can stay
        // passable or turn into new walls while the fill runs.
        for (auto& cell : s.pattern.cells)
            cell = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 7)(random));

        runFill(fast, s);
        referenceFill(slow.machine.display, s);
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (fast.planesCopy() != picture) ++changed;
        ASSERT_EQ(fast.planesCopy(), slow.planesCopy());
    }
    // A seed on a wall changes nothing and proves little, so more than 36 of the 48 trials must
    // have painted something.
    EXPECT_GT(changed, 36);
}

} // namespace
} // namespace miravelt
