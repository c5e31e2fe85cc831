#include "block/block_boolean.h"
#include "block/block_rotate.h"
#include "block/block_scale.h"
#include "block/block_shape_rules.h"
#include "block/block_transpose.h"
#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

// A block by its top-left corner and size.
struct Box {
    int x0, y0, w, h;
    int x1() const { return x0 + w - 1; }
    int y1() const { return y0 + h - 1; }
};

std::string describe(const Box& b) {
    return std::to_string(b.w) + "x" + std::to_string(b.h) + " at " + std::to_string(b.x0) + "," +
           std::to_string(b.y0);
}

// The rectangle normaliseBlock makes of the box's corners, the strip hidden.
BlockRect rectOfBox(const Box& b) {
    const Point anchor{static_cast<int16_t>(b.x0), static_cast<int16_t>(b.y1())};
    const Point cursor{static_cast<int16_t>(b.x1()), static_cast<int16_t>(b.y0)};
    return normaliseBlock(anchor, cursor, RowRange{0, CanvasHeight - 1}).rect;
}

// Random noise in every byte of the three plane windows, beyond the Canvas too,
// so that a write anywhere outside the block shows.
struct NoiseRig : test::Rig {
    explicit NoiseRig(unsigned seed = 1) {
        std::mt19937 random(seed);
        for (Plane p : AllPlanes)
            for (uint8_t& b : machine.display.planeBytes(p)) b = static_cast<uint8_t>(random());
    }
    BlockRect rectOf(const Box& b) { return rectOfBox(b); }
};

using Kernel = std::function<bool(DisplayMemory&, const BlockRect&)>;
// The colour pixel (x0 + i, y0 + j) of the block has after the operation, read from the picture before it.
using Rule = std::function<uint8_t(const PlaneModel& before, const Box& b, int i, int j)>;

PlaneModel expectedAfter(const PlaneModel& before, const Box& b, const Rule& rule) {
    PlaneModel after = before;
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i) after.setColor(b.x0 + i, b.y0 + j, rule(before, b, i, j));
    return after;
}

// The 2 x 2 group of the whole block that pixel (i, j) of the lower-right quarter stands for.
uint8_t groupOr(const PlaneModel& m, const Box& b, int qi, int qj) {
    const int x = b.x0 + 2 * qi, y = b.y0 + 2 * qj;
    return static_cast<uint8_t>(m.color(x, y) | m.color(x + 1, y) | m.color(x, y + 1) |
                                m.color(x + 1, y + 1));
}

enum class Shape { Any, Even, Square };

struct TransformCase {
    const char* name;
    Shape shape;
    Kernel kernel;
    Rule rule;
};

// Each operation's rule, one pixel at a time; the word-level operations with the kernel given.
std::vector<TransformCase> transformCases(WordKernel kernel = fastestWordKernel()) {
    const std::vector<TransformCase> cases = {
        {"Left", Shape::Any,
         [](DisplayMemory& d, const BlockRect& r) { return scrollBlock(d, r, ScrollDirection::Left); },
         [](const PlaneModel& m, const Box& b, int i, int j) {
             return m.color(b.x0 + (i + 1) % b.w, b.y0 + j);
         }},
        {"Right", Shape::Any,
         [](DisplayMemory& d, const BlockRect& r) { return scrollBlock(d, r, ScrollDirection::Right); },
         [](const PlaneModel& m, const Box& b, int i, int j) {
             return m.color(b.x0 + (i + b.w - 1) % b.w, b.y0 + j);
         }},
        {"Up", Shape::Any,
         [](DisplayMemory& d, const BlockRect& r) { return scrollBlock(d, r, ScrollDirection::Up); },
         [](const PlaneModel& m, const Box& b, int i, int j) {
             return m.color(b.x0 + i, b.y0 + (j + 1) % b.h);
         }},
        {"Down", Shape::Any,
         [](DisplayMemory& d, const BlockRect& r) { return scrollBlock(d, r, ScrollDirection::Down); },
         [](const PlaneModel& m, const Box& b, int i, int j) {
             return m.color(b.x0 + i, b.y0 + (j + b.h - 1) % b.h);
         }},
        {"Horizontal", Shape::Any,
         [kernel](DisplayMemory& d, const BlockRect& r) { return mirrorHorizontalWith(d, r, kernel); },
         [](const PlaneModel& m, const Box& b, int i, int j) { return m.color(b.x1() - i, b.y0 + j); }},
        {"Vertical", Shape::Any, mirrorVertical,
         [](const PlaneModel& m, const Box& b, int i, int j) { return m.color(b.x0 + i, b.y1() - j); }},
        // (x0 + i, y0 + j) goes to (x0 + n - 1 - j, y0 + i).
        {"Clockwise", Shape::Square,
         [kernel](DisplayMemory& d, const BlockRect& r) { return rotateClockwiseWith(d, r, kernel); },
         [](const PlaneModel& m, const Box& b, int i, int j) {
             return m.color(b.x0 + j, b.y0 + b.h - 1 - i);
         }},
        {"Enlarge", Shape::Even,
         [kernel](DisplayMemory& d, const BlockRect& r) { return enlargeBlockWith(d, r, kernel); },
         [](const PlaneModel& m, const Box& b, int i, int j) {
             return m.color(b.x0 + b.w / 2 + i / 2, b.y0 + b.h / 2 + j / 2);
         }},
        {"Shrink", Shape::Even,
         [kernel](DisplayMemory& d, const BlockRect& r) { return shrinkBlockWith(d, r, kernel); },
         [](const PlaneModel& m, const Box& b, int i, int j) -> uint8_t {
             const int qi = i - b.w / 2, qj = j - b.h / 2;
             return qi < 0 || qj < 0 ? 0 : groupOr(m, b, qi, qj);
         }},
    };
    return cases;
}

std::vector<Box> boxesFor(Shape shape) {
    // The widest blocks take the runs of whole words that are worked on several at a time.
    std::vector<int> widths = {1, 2, 15, 16, 17, 33, 161, 273}, heights = {1, 2, 3, 4, 7};
    if (shape == Shape::Even) widths = {2, 16, 18, 34, 162}, heights = {2, 4, 6};
    if (shape == Shape::Square) widths = {1, 2, 3, 5, 15, 16, 17, 33, 150};
    std::vector<Box> boxes;
    for (int w : widths) {
        std::vector<int> hs = shape == Shape::Square ? std::vector<int>{w} : heights;
        for (int h : hs) {
            // Every bit position of x0, and so of x1 across the widths.
            for (int bit = 0; bit < 16; ++bit) boxes.push_back({160 + bit, 40 + bit, w, h});
            // Against the right and bottom edges of the Canvas.
            boxes.push_back({720 - w, 300 - h, w, h});
            boxes.push_back({0, 0, w, h});
        }
    }
    return boxes;
}

// Blocks of random sizes at random places, x0 at every bit position in turn.
std::vector<Box> randomBoxesFor(Shape shape, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Box> boxes;
    for (int n = 0; n < 96; ++n) {
        const int bit = n % 16;
        int w = 1 + static_cast<int>(random() % 300), h = 1 + static_cast<int>(random() % 120);
        if (shape == Shape::Even) w += w % 2, h += h % 2;
        if (shape == Shape::Square) h = w = std::min(w, 299);
        const int x0 = std::min(16 * static_cast<int>(random() % 45) + bit, CanvasWidth - w);
        const int y0 = static_cast<int>(random() % static_cast<unsigned>(CanvasHeight - h + 1));
        boxes.push_back({x0, y0, w, h});
    }
    return boxes;
}

TEST(BlockTransform, EachOperationFollowsItsRuleAndTouchesNothingElse) {
    for (WordKernel kernel : {WordKernel::Portable, WordKernel::Bmi2}) {
        if (!wordKernelRuns(kernel)) continue;
        SCOPED_TRACE(kernel == WordKernel::Portable ? "portable kernel" : "BMI2 and AVX2 kernel");
        NoiseRig rig;
        for (const TransformCase& op : transformCases(kernel)) {
            std::vector<Box> boxes = boxesFor(op.shape);
            const std::vector<Box> random = randomBoxesFor(op.shape, 11);
            boxes.insert(boxes.end(), random.begin(), random.end());
            for (const Box& b : boxes) {
                const PlaneModel before = PlaneModel::of(rig.machine.display);
                const BlockRect rect = rig.rectOf(b);
                ASSERT_TRUE(op.kernel(rig.machine.display, rect)) << op.name << " " << describe(b);
                const std::string difference =
                    firstDifference(expectedAfter(before, b, op.rule), rig.machine.display);
                ASSERT_EQ(difference, "") << op.name << " " << describe(b);
            }
        }
    }
}

TEST(BlockTransform, CombiningAndReplacingFollowTheirRulesOnEveryColour) {
    NoiseRig rig(7);
    const std::vector<Box> boxes = boxesFor(Shape::Any);
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const Box& b = boxes[n];
        // Every colour comes with every box size and bit position across the boxes.
        const uint8_t c = static_cast<uint8_t>(n % 8), target = static_cast<uint8_t>((n / 8 + 3 * n) % 8);
        const std::pair<BooleanOp, std::function<uint8_t(uint8_t)>> ops[] = {
            {BooleanOp::And, [c](uint8_t v) { return static_cast<uint8_t>(v & c); }},
            {BooleanOp::Or, [c](uint8_t v) { return static_cast<uint8_t>(v | c); }},
            {BooleanOp::Xor, [c](uint8_t v) { return static_cast<uint8_t>(v ^ c); }},
        };
        for (const auto& entry : ops) {
            // Named copies: clang 14 cannot capture a structured binding.
            const BooleanOp op = entry.first;
            const auto& rule = entry.second;
            const PlaneModel before = PlaneModel::of(rig.machine.display);
            ASSERT_TRUE(combineBlock(rig.machine.display, rig.rectOf(b), op, c));
            const Rule pixel = [&](const PlaneModel& m, const Box& box, int i, int j) {
                return rule(m.color(box.x0 + i, box.y0 + j));
            };
            ASSERT_EQ(firstDifference(expectedAfter(before, b, pixel), rig.machine.display), "")
                << "op " << int(op) << " colour " << int(c) << " " << describe(b);
        }
        const PlaneModel before = PlaneModel::of(rig.machine.display);
        ASSERT_TRUE(replaceColor(rig.machine.display, rig.rectOf(b), target, c));
        const Rule replaced = [&](const PlaneModel& m, const Box& box, int i, int j) {
            const uint8_t v = m.color(box.x0 + i, box.y0 + j);
            return v == target ? c : v;
        };
        ASSERT_EQ(firstDifference(expectedAfter(before, b, replaced), rig.machine.display), "")
            << "replace " << int(target) << " by " << int(c) << " " << describe(b);
    }
}

TEST(BlockTransform, SequencesThatGiveTheBlockBack) {
    auto scroll = [](ScrollDirection d) {
        return [d](DisplayMemory& m, const BlockRect& r) { return scrollBlock(m, r, d); };
    };
    auto xorWith = [](uint8_t c) {
        return [c](DisplayMemory& m, const BlockRect& r) { return combineBlock(m, r, BooleanOp::Xor, c); };
    };
    struct Identity {
        const char* name;
        Box box;
        std::vector<Kernel> steps;
    };
    const Identity identities[] = {
        {"Clockwise four times",
         {203, 30, 17, 17},
         {rotateClockwise, rotateClockwise, rotateClockwise, rotateClockwise}},
        {"Up then Down", {97, 50, 33, 7}, {scroll(ScrollDirection::Up), scroll(ScrollDirection::Down)}},
        {"Left then Right", {97, 50, 33, 7}, {scroll(ScrollDirection::Left), scroll(ScrollDirection::Right)}},
        {"Horizontal twice", {31, 80, 17, 5}, {mirrorHorizontal, mirrorHorizontal}},
        {"Vertical twice", {31, 80, 17, 5}, {mirrorVertical, mirrorVertical}},
        {"Xor twice", {5, 5, 40, 9}, {xorWith(5), xorWith(5)}},
        {"Left a whole width round", {48, 10, 5, 3}, std::vector<Kernel>(5, scroll(ScrollDirection::Left))},
    };
    for (const Identity& id : identities) {
        NoiseRig rig(3);
        const PlaneModel before = PlaneModel::of(rig.machine.display);
        const BlockRect rect = rig.rectOf(id.box);
        for (const Kernel& step : id.steps) ASSERT_TRUE(step(rig.machine.display, rect));
        EXPECT_EQ(firstDifference(before, rig.machine.display), "") << id.name;
    }
    // Enlarge then Shrink gives back the lower-right quarter and blackens the rest.
    NoiseRig rig(4);
    const Box box{77, 60, 22, 14};
    const PlaneModel before = PlaneModel::of(rig.machine.display);
    const BlockRect rect = rig.rectOf(box);
    ASSERT_TRUE(enlargeBlock(rig.machine.display, rect));
    ASSERT_TRUE(shrinkBlock(rig.machine.display, rect));
    const Rule quarterBack = [](const PlaneModel& m, const Box& b, int i, int j) -> uint8_t {
        return i < b.w / 2 || j < b.h / 2 ? 0 : m.color(b.x0 + i, b.y0 + j);
    };
    EXPECT_EQ(firstDifference(expectedAfter(before, box, quarterBack), rig.machine.display), "");
}

struct Painted : test::Rig {
    BlockRect rectOf(const Box& b) { return rectOfBox(b); }
};

TEST(BlockTransform, WorkedExamples) {
    {
        // Enlarge on 2 x 2: the bottom-right pixel fills all four.
        Painted rig;
        setPixel(rig.machine.display, 10, 10, 2);
        setPixel(rig.machine.display, 11, 10, 4);
        setPixel(rig.machine.display, 10, 11, 1);
        setPixel(rig.machine.display, 11, 11, 6);
        ASSERT_TRUE(enlargeBlock(rig.machine.display, rig.rectOf({10, 10, 2, 2})));
        for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) EXPECT_EQ(rig.pixel(x, y), 6);
    }
    {
        // One white pixel in every 2 x 2 group, each at a different place of
        // its group: the quarter turns all white, the rest black.
        Painted rig;
        const Box b{30, 20, 8, 6};
        for (int gy = 0; gy < 3; ++gy)
            for (int gx = 0; gx < 4; ++gx)
                setPixel(rig.machine.display, b.x0 + 2 * gx + (gx + gy) % 2, b.y0 + 2 * gy + gx / 2 % 2, 7);
        ASSERT_TRUE(shrinkBlock(rig.machine.display, rig.rectOf(b)));
        for (int y = b.y0; y <= b.y1(); ++y)
            for (int x = b.x0; x <= b.x1(); ++x)
                EXPECT_EQ(rig.pixel(x, y), x >= b.x0 + 4 && y >= b.y0 + 3 ? 7 : 0) << x << "," << y;
    }
    {
        // On 2 x 2 the top-left pixel goes to the top-right; on an odd square the centre stays.
        Painted rig;
        setPixel(rig.machine.display, 40, 40, 3);
        ASSERT_TRUE(rotateClockwise(rig.machine.display, rig.rectOf({40, 40, 2, 2})));
        EXPECT_EQ(rig.pixel(41, 40), 3);
        EXPECT_EQ(rig.pixel(40, 40), 0);
        setPixel(rig.machine.display, 102, 62, 5);
        ASSERT_TRUE(rotateClockwise(rig.machine.display, rig.rectOf({100, 60, 5, 5})));
        EXPECT_EQ(rig.pixel(102, 62), 5);
    }
    {
        // And with yellow: white to yellow, magenta to red, blue to black.
        Painted rig;
        setPixel(rig.machine.display, 50, 5, 7);
        setPixel(rig.machine.display, 51, 5, 3);
        setPixel(rig.machine.display, 52, 5, 1);
        ASSERT_TRUE(combineBlock(rig.machine.display, rig.rectOf({50, 5, 3, 1}), BooleanOp::And, 6));
        EXPECT_EQ(rig.pixel(50, 5), 6);
        EXPECT_EQ(rig.pixel(51, 5), 2);
        EXPECT_EQ(rig.pixel(52, 5), 0);
    }
    {
        // Replacing magenta leaves blue and red alone; a target equal to the colour changes nothing.
        Painted rig;
        setPixel(rig.machine.display, 60, 5, 3);
        setPixel(rig.machine.display, 61, 5, 1);
        setPixel(rig.machine.display, 62, 5, 2);
        ASSERT_TRUE(replaceColor(rig.machine.display, rig.rectOf({60, 5, 3, 1}), 3, 4));
        EXPECT_EQ(rig.pixel(60, 5), 4);
        EXPECT_EQ(rig.pixel(61, 5), 1);
        EXPECT_EQ(rig.pixel(62, 5), 2);
        const auto before = rig.planesCopy();
        ASSERT_TRUE(replaceColor(rig.machine.display, rig.rectOf({0, 0, 719, 299}), 2, 2));
        EXPECT_TRUE(rig.planesCopy() == before);
    }
}

TEST(BlockTransform, RectanglesOffTheCanvasAreRefused) {
    NoiseRig rig;
    BlockRect badBits = rig.rectOf({10, 10, 20, 5});
    badBits.rightBit = 0x0003;
    BlockRect pastTheCanvas = rig.rectOf({10, 290, 20, 10});
    pastTheCanvas.heightRows = 11;
    BlockRect wrongWords = rig.rectOf({10, 10, 40, 5});
    wrongWords.widthWords = 40;
    // The square of the height reaching past column 719.
    const BlockRect wideSquare = rig.rectOf({700, 10, 20, 30});
    const auto before = rig.planesCopy();
    for (const TransformCase& op : transformCases()) {
        EXPECT_FALSE(op.kernel(rig.machine.display, badBits)) << op.name;
        EXPECT_FALSE(op.kernel(rig.machine.display, pastTheCanvas)) << op.name;
        EXPECT_FALSE(op.kernel(rig.machine.display, wrongWords)) << op.name;
    }
    EXPECT_FALSE(rotateClockwise(rig.machine.display, wideSquare));
    EXPECT_FALSE(combineBlock(rig.machine.display, badBits, BooleanOp::Xor, 7));
    EXPECT_FALSE(replaceColor(rig.machine.display, pastTheCanvas, 0, 7));
    EXPECT_TRUE(rig.planesCopy() == before);
}

TEST(BlockShapeRules, EvenSizeMovesTheCursorCornerUpAndRight) {
    struct Case {
        Point anchor, cursor, cursorAfter;
        int a, b;
        Point centre;
    };
    const Case cases[] = {
        // 17 x 9 becomes 18 x 10: one column right, one row up.
        {{100, 108}, {116, 100}, {117, 99}, 9, 5, {109, 104}},
        {{100, 109}, {117, 100}, {117, 100}, 9, 5, {109, 105}}, // already 18 x 10
        {{50, 50}, {50, 50}, {51, 49}, 1, 1, {51, 50}},         // one pixel grows to 2 x 2
        {{50, 50}, {40, 60}, {51, 49}, 1, 1, {51, 50}},         // cursor left of and below the anchor
    };
    for (const Case& c : cases) {
        Point cursor = c.cursor;
        const EvenBlock even = keepEvenSize(c.anchor, cursor);
        EXPECT_EQ(cursor, c.cursorAfter);
        EXPECT_EQ(even.a, c.a);
        EXPECT_EQ(even.b, c.b);
        EXPECT_EQ(even.centre, c.centre);
    }
}

TEST(BlockShapeRules, SquareTakesItsSideFromTheHeight) {
    struct Case {
        Point anchor, cursor, cursorAfter;
    };
    const Case cases[] = {
        {{343, 159}, {360, 150}, {352, 150}}, // the first 18 x 10 block becomes 10 x 10
        {{343, 159}, {300, 100}, {402, 100}}, // the width follows the height, wherever the cursor was
        {{343, 159}, {360, 170}, {343, 159}}, // cursor below the anchor: one pixel
    };
    for (const Case& c : cases) {
        Point cursor = c.cursor;
        keepSquare(c.anchor, cursor);
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}

} // namespace
} // namespace miravelt
