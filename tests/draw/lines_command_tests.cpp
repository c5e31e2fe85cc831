/*
 * Drives linesCommand with scripted keys or mouse packets on a fresh rig and compares what is left
 * on the Canvas with pixel lists worked out by hand. run() queues the keys, runs the command and
 * takes the strip away; row(), column() and joined() build the lists, and pixelsOf() gives them a
 * colour. The cursor starts at (360, 150), and a coarse step moves it 18 across or 10 down; the
 * expected coordinates follow from that. Settings such as the width go into the context before the
 * command runs.
 */
#include "draw/lines_command.h"

#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/undo.h"
#include "support/canvas_model.h"
#include "support/scripted_mouse.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::canvasIs;
using test::pixelsOf;
using test::Rig;
using Points = std::vector<std::pair<int, int>>;

// Runs the command on the keys (the rig answers Esc once they are used up)
// and hides the strip again so that the whole Canvas can be checked.
Next run(Rig& rig, std::initializer_list<uint16_t> keys) {
    rig.keys(keys);
    const Next next = linesCommand(rig.ctx);
    if (stripIsShown(rig.ctx)) restoreMenuStrip(rig.ctx);
    return next;
}

Points row(int y, int x0, int x1) {
    Points p;
    for (int x = x0; x <= x1; ++x) p.push_back({x, y});
    return p;
}
Points column(int x, int y0, int y1) {
    Points p;
    for (int y = y0; y <= y1; ++y) p.push_back({x, y});
    return p;
}
// Points shared by two parts stay in the list twice, as the corner (378, 150) does in the first
// test; both entries ask for the same colour.
Points joined(std::initializer_list<Points> parts) {
    Points all;
    for (const Points& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(LinesCommand, StraightPolylineThroughAFixedAnchor) {
    Rig rig; // cursor at (360, 150)
    // Insert fixes the anchor at (360, 150). Each Enter draws from the anchor to the cursor and
    // brings the anchor along, so the third line runs from (378, 160) back to (360, 160).
    const Next next = run(rig, {'S', key::Insert, key::Right, key::Enter, key::Down, key::Enter, key::Left,
                                key::Enter, key::Esc, key::Esc});
    EXPECT_EQ(next.to, Next::To::MainLoop);
    EXPECT_TRUE(
        canvasIs(rig.machine.display,
                 pixelsOf(joined({row(150, 360, 378), column(378, 150, 160), row(160, 360, 378)}), 1)));
}

TEST(LinesCommand, AFollowingAnchorGivesABrushStampAtTheCursor) {
    Rig rig;
    rig.ctx.lines.width = 3;
    rig.ctx.input.currentColor = 4;
    // Without Insert the anchor goes along with the cursor, so Enter at (378, 150) leaves one
    // stamp of width 3, from 377 to 379. The Down after it leaves no mark because no Enter
    // follows.
    run(rig, {'s', key::Right, key::Enter, key::Down, key::Esc, key::Esc});
    EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(row(150, 377, 379), 4)));
}

TEST(LinesCommand, FreehandDrawsWhileThePenIsDown) {
    Rig rig;
    // The pen goes down at (378, 150); three fine steps reach x 381 and two more reach row 152.
    // The second Insert lifts it, so the coarse steps after it must not show.
    run(rig, {'F', key::Right, key::Insert, key::FineRight, key::FineRight, key::FineRight, key::FineDown,
              key::FineDown, key::Insert, key::Right, key::Down, key::Esc, key::Esc});
    EXPECT_TRUE(
        canvasIs(rig.machine.display, pixelsOf(joined({row(150, 378, 381), column(381, 150, 152)}), 1)));
    EXPECT_FALSE(rig.ctx.lines.penMode);
}

TEST(LinesCommand, FreehandWithThePenUpDrawsNothing) {
    Rig rig;
    run(rig, {'F', key::Right, key::Down, key::FineLeft, key::Enter, key::Esc, key::Esc});
    EXPECT_TRUE(canvasIs(rig.machine.display, {}));
}

TEST(LinesCommand, TheFreehandPenPutDownWithoutMovingStampsOnce) {
    Rig rig;
    rig.ctx.lines.width = 5;
    run(rig, {'F', key::Insert, key::Esc, key::Esc});
    EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(row(150, 358, 362), 1)));
}

TEST(LinesCommand, WidthMenu) {
    struct Case {
        uint16_t before;
        std::vector<uint16_t> keys;
        uint16_t after;
    };
    const Case cases[] = {
        {1, {'W', '5'}, 5},
        {1, {'W', '7'}, 7},
        {5, {'W', key::Enter}, 5}, // the menu starts on the width in use
        {3, {'W', key::Left, key::Enter}, 1},
        {7, {'W', key::Esc}, 7},                  // Esc keeps the width
        {3, {'W', key::Esc, key::Enter, '7'}, 7}, // and leaves Width highlighted
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.ctx.lines.width = c.before;
        for (uint16_t k : c.keys) rig.keys({k});
        linesCommand(rig.ctx);
        EXPECT_EQ(rig.ctx.lines.width, c.after) << c.before << " " << c.keys.size();
    }
}

TEST(LinesCommand, AnotherCommandStartsAtOnceWithTheIconBackToNormal) {
    struct Case {
        std::vector<uint16_t> keys;
        CommandIndex chosen;
    };
    // Once 'S' or 'F' has been chosen, a letter is a command key, so 'L' starts Lines afresh
    // through Dispatch. The middle case leaves with the pen down, and penMode must still end
    // false.
    const Case cases[] = {{{'S', 'q'}, CommandIndex::Quit},
                          {{'F', key::Insert, 'c'}, CommandIndex::Conics},
                          {{'F', 'L'}, CommandIndex::Lines}};
    for (const Case& c : cases) {
        Rig rig;
        const auto iconBar = rig.ctx.strip.iconBarImage;
        for (uint16_t k : c.keys) rig.keys({k});
        const Next next = linesCommand(rig.ctx);
        EXPECT_EQ(next.to, Next::To::Dispatch);
        EXPECT_EQ(next.chosenIndex, c.chosen);
        EXPECT_EQ(rig.ctx.strip.iconBarImage, iconBar);
        EXPECT_FALSE(rig.ctx.lines.penMode);
    }
}

TEST(LinesCommand, EverythingDrawnIsOneUndoStep) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto picture = test::canvasBytes(rig.machine.display);
    rig.ctx.undo.state = UndoStateKind::On;
    for (auto& block : rig.ctx.undo.buffer) block.assign(RowBytes + CanvasBytes, 0);
    // A polyline and a freehand stroke are drawn in one run, with an Esc to the menu between them;
    // the single swapUndo below has to take back both.
    run(rig, {'S', key::Insert, key::Right, key::Enter, key::Down, key::Enter, key::Esc, 'F', key::Insert,
              key::Left, key::Esc, key::Esc});
    // Without this check a command that drew nothing would pass.
    EXPECT_NE(test::canvasBytes(rig.machine.display), picture);
    swapUndo(rig.ctx);
    restoreMenuStrip(rig.ctx);
    EXPECT_EQ(test::canvasBytes(rig.machine.display), picture);
}

TEST(LinesCommand, HoldingTheMiddleButtonRepeatsUnderTheContinuousBrush) {
    struct Case {
        BrushModeKind brush;
        Points stamps;
    };
    // Each packet holds the middle button and moves 5 to the right, so the cursor visits 365, 370
    // and 375. The Singular brush stamps at the first of them and then ignores the held button.
    const Case cases[] = {{BrushModeKind::Continuous, {{365, 150}, {370, 150}, {375, 150}}},
                          {BrushModeKind::Singular, {{365, 150}}}};
    for (const Case& c : cases) {
        Rig rig;
        rig.ctx.system.brushMode = c.brush;
        rig.installMouseOnPort1();
        test::ScriptedMouse mouse({{0x85, 5, 0, 0, 0}, {0x85, 5, 0, 0, 0}, {0x85, 5, 0, 0, 0}});
        rig.machine.attachHost(&mouse);
        run(rig, {'S'});
        // The mouse is declared after the rig and destroyed before it, so the machine has to let
        // go of it here.
        rig.machine.attachHost(nullptr);
        EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(c.stamps, 1))) << static_cast<int>(c.brush);
    }
}

} // namespace
} // namespace miravelt
