#include "block/block_boolean.h"
#include "block/block_command.h"
#include "block/block_rotate.h"
#include "block/block_scale.h"
#include "block/block_transpose.h"
#include "core/cursor.h"
#include "core/keys.h"
#include "core/menu_strip.h"
#include "support/canvas_model.h"
#include "support/picture_rig.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

using test::OutOfBoundsRow;

// The Block command's picture; the same picture in a second machine on which
// a test works the operations it expects directly.
struct SubMenuRig : test::CommandRig<blockCommand> {
    explicit SubMenuRig(StripPositionKind hidden = StripPositionKind::BottomHidden) : CommandRig(hidden) {
        for (Plane p : AllPlanes) {
            auto from = machine.display.planeBytes(p);
            std::copy(from.begin(), from.end(), model.machine.display.planeBytes(p).begin());
        }
        model.ctx.strip.stripPosition = ctx.strip.stripPosition;
    }
    // The operation applied to the block from (x0, y0) to (x1, y1) of the model.
    void expect(int x0, int y0, int x1, int y1,
                const std::function<bool(DisplayMemory&, const BlockRect&)>& op, int times = 1) {
        model.ctx.input.anchor = {static_cast<int16_t>(x0), static_cast<int16_t>(y1)};
        model.ctx.input.cursor = {static_cast<int16_t>(x1), static_cast<int16_t>(y0)};
        normaliseBlock(model.ctx);
        for (int i = 0; i < times; ++i) ASSERT_TRUE(op(model.machine.display, model.ctx.blockRect.rect));
    }
    std::string difference() const {
        return firstDifference(PlaneModel::of(model.machine.display), machine.display);
    }
    bool showedOutOfBounds() const {
        for (const auto& w : host.waits)
            if (w.bottomRow == OutOfBoundsRow || w.topRow == OutOfBoundsRow) return true;
        return false;
    }
    test::Rig model;
};

// The first block of every operation: 18 x 10 with the cursor (360, 150) at its top-right corner.
constexpr int FirstX0 = 343, FirstY0 = 150, FirstX1 = 360, FirstY1 = 159;

auto scroll(ScrollDirection d) {
    return [d](DisplayMemory& m, const BlockRect& r) { return scrollBlock(m, r, d); };
}
auto combineWith(BooleanOp op, uint8_t c) {
    return [op, c](DisplayMemory& m, const BlockRect& r) { return combineBlock(m, r, op, c); };
}

TEST(BlockSubMenus, EachItemWorksOnTheFirstBlockAtEveryEnter) {
    using Op = std::function<bool(DisplayMemory&, const BlockRect&)>;
    struct ItemCase {
        uint16_t menu, item;
        int x1; // the right column after the operation's shape rule
        Op op;
    };
    const ItemCase cases[] = {
        // 18 x 10 is already even; the square rule makes it 10 x 10.
        {'S', 'E', FirstX1, enlargeBlock},
        {'S', 'S', FirstX1, shrinkBlock},
        {'R', 'C', FirstX0 + 9, rotateClockwise},
        {'R', 'L', FirstX1, scroll(ScrollDirection::Left)},
        {'R', 'R', FirstX1, scroll(ScrollDirection::Right)},
        {'R', 'U', FirstX1, scroll(ScrollDirection::Up)},
        {'R', 'D', FirstX1, scroll(ScrollDirection::Down)},
        {'T', 'H', FirstX1, mirrorHorizontal},
        {'T', 'V', FirstX1, mirrorVertical},
        {'B', 'A', FirstX1, combineWith(BooleanOp::And, 6)},
        {'B', 'O', FirstX1, combineWith(BooleanOp::Or, 6)},
        {'B', 'X', FirstX1, combineWith(BooleanOp::Xor, 6)},
    };
    for (const ItemCase& c : cases) {
        SubMenuRig rig;
        rig.ctx.input.currentColor = 6;
        rig.keys({c.menu, c.item, key::Enter, key::Enter, key::Enter});
        EXPECT_EQ(blockCommand(rig.ctx).to, Next::To::MainLoop);
        rig.expect(FirstX0, FirstY0, c.x1, FirstY1, c.op, 3);
        EXPECT_EQ(rig.difference(), "") << char(c.menu) << " " << char(c.item);
        EXPECT_FALSE(rig.ctx.input.blockOutlineMode);
        EXPECT_EQ(rig.ctx.input.pointCallback, nullptr);
    }
}

TEST(BlockSubMenus, PaletteReplacesTheChosenColourAndKeepsIt) {
    SubMenuRig rig;
    rig.ctx.input.currentColor = 2;
    // Colour 5 in one block; a second block (one block width to the right) with the same target.
    rig.keys({'P', '5', key::Enter, key::Right, key::Enter});
    blockCommand(rig.ctx);
    auto replace = [](DisplayMemory& m, const BlockRect& r) { return replaceColor(m, r, 5, 2); };
    rig.expect(FirstX0, FirstY0, FirstX1, FirstY1, replace);
    rig.expect(FirstX0 + 18, FirstY0, FirstX1 + 18, FirstY1, replace);
    EXPECT_EQ(rig.difference(), "");
    EXPECT_EQ(rig.ctx.blockCommand.paletteTarget, 5);
}

TEST(BlockSubMenus, EscGoesBackToTheSubMenuOnTheItemThenToTheBlockMenu) {
    SubMenuRig rig;
    rig.paced({'R', 'U', key::Esc, key::Esc, key::Esc});
    const auto& w = rig.host.waits;
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[1].bottomRow.substr(0, 41), "Rotate:  Clockwise  Left  Right  Up  Down");
    EXPECT_EQ(w[1].bottomAttributes.find('\x1D'), 9u); // Clockwise on entry
    EXPECT_EQ(w[3].bottomRow.substr(0, 41), "Rotate:  Clockwise  Left  Right  Up  Down");
    EXPECT_EQ(w[3].bottomAttributes.find('\x1D'), 33u); // Up, the item just left
    EXPECT_EQ(w[4].bottomAttributes.find('\x1D'), 33u); // Rotate on the Block menu
    EXPECT_EQ(rig.difference(), "");
}

// Keys one a wait, like PacedHost, noting at each wait which of some pixels
// differ from the picture.
struct PixelWatchHost : InputHost {
    PixelWatchHost(const std::vector<uint8_t>& shownPicture, std::vector<std::pair<int, int>> pixels)
        : picture(shownPicture), watched(std::move(pixels)) {}
    void waitForInput(Machine& machine) override {
        std::string inverted;
        for (auto [x, y] : watched)
            inverted +=
                pixelColor(machine.display, x, y) != picture[static_cast<std::size_t>(y * CanvasWidth + x)]
                    ? 'x'
                    : '.';
        seen.push_back(inverted);
        if (keys.empty()) return machine.requestShutdown();
        machine.putKey(keys.front());
        keys.pop_front();
    }
    void pollInput(Machine&) override {}
    const std::vector<uint8_t>& picture;
    std::vector<std::pair<int, int>> watched;
    std::deque<uint16_t> keys;
    std::vector<std::string> seen;
};

TEST(BlockSubMenus, TheSmallBlockIsMarkedWhileScaleWaits) {
    SubMenuRig rig;
    // The first block's quarter starts at (352, 155): its top row runs to 359,
    // its left column down to 158; 360 and 159 are the outline's.
    PixelWatchHost host(rig.colors, {{352, 155}, {359, 155}, {352, 158}, {351, 155}, {352, 154}, {353, 156}});
    host.keys = {'S', 'E', key::Esc, key::Esc, key::Esc};
    rig.machine.attachHost(&host);
    blockCommand(rig.ctx);
    ASSERT_EQ(host.seen.size(), 5u);
    EXPECT_EQ(host.seen[2], "xxx..."); // at the point request
    EXPECT_EQ(host.seen[3], "......"); // back at the Scale menu
    EXPECT_EQ(rig.difference(), "");
}

TEST(BlockSubMenus, TheMarkRunsAlongTheSmallBlocksTopRowAndLeftColumn) {
    // The block from (x0, y0) to (x1, y1) as the even-size rule leaves it; its
    // small block starts at (x0 + a, y0 + b). The mark is its top row up to
    // x1 - 1 and its left column from y0 + b + 1 down to y1 - 1, both short of
    // the outline; none while the anchor lies outside the drawable area.
    struct Case {
        const char* what;
        Point cursor;
        std::vector<uint16_t> keys; // after Scale Enlarge
        int x0, y0, x1, y1;
        bool marked;
        StripPositionKind strip = StripPositionKind::BottomHidden;
    };
    using namespace key;
    const Case cases[] = {
        {"the first block, 18 x 10", {360, 150}, {}, 343, 150, 360, 159, true},
        {"moved with the cursor", {360, 150}, {FineRight, FineUp}, 344, 149, 361, 158, true},
        {"a column more: 20 wide", {360, 150}, {Insert, FineRight}, 343, 150, 362, 159, true},
        {"a row more: 12 high", {360, 150}, {Insert, FineUp}, 343, 148, 360, 159, true},
        {"4 x 4: one pixel", {360, 150}, {Insert, Left, Down, FineRight, FineUp}, 343, 156, 346, 159, true},
        {"2 x 2: no room", {360, 150}, {Insert, Left, Down}, 343, 158, 344, 159, false},
        // The anchor clipped to the Canvas or to the rows above the strip.
        {"anchor left of column 0", {10, 150}, {}, 0, 150, 10, 159, false},
        {"anchor under the strip", {360, 260}, {}, 343, 260, 360, 263, false},
        // With the strip at the top the rule raises the top edge onto row 35, under the strip.
        {"top on row 35", {360, 37}, {Insert, FineUp}, 343, 35, 360, 46, false, StripPositionKind::TopHidden},
    };
    for (const Case& c : cases) {
        SubMenuRig rig(c.strip);
        rig.ctx.input.cursor = c.cursor;
        test::DisplayPacedHost host{rig.ctx, rig.colors};
        host.keys = {'S', 'E'};
        host.keys.insert(host.keys.end(), c.keys.begin(), c.keys.end());
        const std::size_t wait = host.keys.size();
        rig.machine.attachHost(&host);
        blockCommand(rig.ctx);
        ASSERT_GT(host.displays.size(), wait) << c.what;

        // The planes as the Scale menu left them, the Block icon inverted in the strip.
        PlaneModel expected = PlaneModel::of(DisplayMemory(host.displays[1]));
        for (int x = c.x0; x <= c.x1; ++x) {
            expected.invert(x, c.y0);
            expected.invert(x, c.y1);
        }
        for (int y = c.y0 + 1; y < c.y1; ++y) {
            expected.invert(c.x0, y);
            expected.invert(c.x1, y);
        }
        if (c.marked) {
            const int cx = c.x0 + (c.x1 - c.x0 + 1) / 2, cy = c.y0 + (c.y1 - c.y0 + 1) / 2;
            for (int x = cx; x < c.x1; ++x) expected.invert(x, cy);
            for (int y = cy + 1; y < c.y1; ++y) expected.invert(cx, y);
        }
        EXPECT_EQ(firstDifference(expected, DisplayMemory(host.displays[wait])), "") << c.what;
    }
}

TEST(BlockSubMenus, BlocksThatDoNotFitAreOutOfBoundsForScaleAndClockwiseOnly) {
    struct FitCase {
        const char* what;
        StripPositionKind strip;
        Point cursor;
        std::vector<uint16_t> keys; // after the item, before Enter
        uint16_t menu, item;
        bool refused;
    };
    const FitCase cases[] = {
        // The first anchor, nine rows below the cursor, lies under the strip.
        {"anchor under the strip", StripPositionKind::BottomHidden, {360, 260}, {}, 'S', 'E', true},
        {"anchor under the strip", StripPositionKind::BottomHidden, {360, 260}, {}, 'R', 'C', true},
        {"anchor under the strip", StripPositionKind::BottomHidden, {360, 260}, {}, 'R', 'U', false},
        // The even-size rule raises the top edge over the strip at the top.
        {"top raised over the strip",
         StripPositionKind::TopHidden,
         {360, 37},
         {key::Insert, key::FineUp},
         'S',
         'S',
         true},
        // The square rule pushes the right edge past column 719.
        {"square past column 719",
         StripPositionKind::BottomHidden,
         {719, 150},
         {key::Insert, key::Up, key::Up},
         'R',
         'C',
         true},
    };
    for (const FitCase& c : cases) {
        SubMenuRig rig(c.strip);
        rig.ctx.input.cursor = c.cursor;
        std::vector<uint16_t> keys = {c.menu, c.item};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back(key::Enter);
        rig.host.keys.assign(keys.begin(), keys.end());
        rig.machine.attachHost(&rig.host);
        blockCommand(rig.ctx);
        EXPECT_EQ(rig.showedOutOfBounds(), c.refused) << c.what << " " << char(c.item);
        // A refused block changes nothing; the others work on the rectangle pulled in.
        EXPECT_EQ(rig.difference() == "", c.refused) << c.what << " " << char(c.item);
    }
}

TEST(BlockSubMenus, UnderTheContinuousBrushXorAppliesOncePerPressAndAndRepeats) {
    for (BrushModeKind mode : {BrushModeKind::Continuous, BrushModeKind::Singular}) {
        for (uint16_t item : {'A', 'O', 'X'}) {
            SubMenuRig rig;
            rig.ctx.system.brushMode = mode;
            rig.ctx.mouse.enterLatch = false;
            rig.keys({'B', item, key::Enter});
            blockCommand(rig.ctx);
            EXPECT_EQ(rig.ctx.mouse.enterLatch, mode == BrushModeKind::Continuous && item != 'X')
                << char(item);
        }
    }
    // With the middle button held over two mouse reports, Xor inverts the
    // block once and And (with black, over a white block) blackens it again
    // after each, as the block is dragged one pixel at a time.
    struct PacketHost : InputHost {
        std::deque<std::vector<uint8_t>> packets;
        void waitForInput(Machine& machine) override {
            if (packets.empty()) return machine.requestShutdown();
            machine.serial.receive(1, packets.front());
            packets.pop_front();
        }
        void pollInput(Machine&) override {}
    };
    const uint8_t middleDown = 0x85, leftDown = 0x83;
    for (uint16_t item : {'X', 'A'}) {
        SubMenuRig rig;
        rig.ctx.system.brushMode = BrushModeKind::Continuous;
        rig.ctx.input.currentColor = item == 'X' ? 7 : 0;
        rig.installMouseOnPort1();
        rig.keys({'B', item});
        PacketHost host;
        host.packets = {{middleDown, 0, 0, 0, 0}, {middleDown, 1, 0, 0, 0}, {leftDown, 0, 0, 0, 0}};
        rig.machine.attachHost(&host);
        blockCommand(rig.ctx);
        if (item == 'X') {
            rig.expect(FirstX0, FirstY0, FirstX1, FirstY1, combineWith(BooleanOp::Xor, 7));
        } else {
            rig.expect(FirstX0, FirstY0, FirstX1, FirstY1, combineWith(BooleanOp::And, 0));
            rig.expect(FirstX0 + 1, FirstY0, FirstX1 + 1, FirstY1, combineWith(BooleanOp::And, 0));
        }
        EXPECT_EQ(rig.difference(), "") << char(item);
    }
}

} // namespace
} // namespace miravelt
