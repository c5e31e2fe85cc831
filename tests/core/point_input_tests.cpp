/*
 * Runs pointInput, the loop that turns keys and mouse packets into cursor moves, choices and
 * modes, and checks what it leaves in the context. A test queues its whole input first and then
 * calls the loop, which goes on until Enter, Esc or a command key ends it. Input that runs dry
 * also counts as Esc. enterFlag tells how it ended: 1 for a point or command, 0 for Esc. The
 * button latches live on between calls, so a held button has its effect once.
 */
#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/point_input.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::Rig;

// One key press, with the cursor and the anchor expected after it.
struct StepCase {
    Point cursor;
    AnchorModeKind mode;
    uint16_t key;
    Point cursorAfter;
    Point anchorAfter; // anchor starts at (100, 100)
};

TEST(PointInput, CursorStepsClampAndTheAnchorFollowsTheStepMade) {
    // An arrow key moves 18 columns, an Alt arrow 72 columns or 40 rows, a fine key 1. The anchor
    // gets the clamped step: from x = 710, Right reaches 719, so the anchor moves by 9 and not 18.
    // With AnchorNone its coordinates move as well; only AnchorFixed holds them.
    const StepCase cases[] = {
        {{5, 50}, AnchorModeKind::AnchorFollows, key::Left, {0, 50}, {95, 100}},
        {{710, 50}, AnchorModeKind::AnchorFollows, key::Right, {719, 50}, {109, 100}},
        {{50, 4}, AnchorModeKind::AnchorFollows, key::Up, {50, 0}, {100, 96}},
        {{50, 295}, AnchorModeKind::AnchorNone, key::Down, {50, 299}, {100, 104}},
        {{50, 50}, AnchorModeKind::AnchorFixed, key::Right, {68, 50}, {100, 100}},
        {{50, 50}, AnchorModeKind::AnchorFollows, key::FineLeft, {49, 50}, {99, 100}},
        {{50, 50}, AnchorModeKind::AnchorFollows, key::AltRight, {122, 50}, {172, 100}},
        {{50, 50}, AnchorModeKind::AnchorFollows, key::AltDown, {50, 90}, {100, 140}},
        {{0, 0}, AnchorModeKind::AnchorFollows, key::Left, {0, 0}, {100, 100}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.ctx.input.cursor = c.cursor;
        rig.ctx.input.anchor = {100, 100};
        rig.ctx.input.anchorMode = c.mode;
        // The closing Esc ends the loop after the one key under test.
        rig.keys({c.key, key::Esc});
        pointInput(rig.ctx);
        EXPECT_EQ(rig.ctx.input.cursor, c.cursorAfter) << std::hex << c.key;
        EXPECT_EQ(rig.ctx.input.anchor, c.anchorAfter) << std::hex << c.key;
        EXPECT_EQ(rig.ctx.input.enterFlag, 0);
    }
}

TEST(PointInput, AFollowingAnchorMayLeaveTheCanvas) {
    Rig rig;
    rig.ctx.input.cursor = {710, 50};
    rig.ctx.input.anchor = {715, 50};
    rig.ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
    rig.keys({key::Right, key::Esc});
    pointInput(rig.ctx);
    // Only the cursor is clamped to 0 to 719. Clamping the anchor too would change its distance
    // from the cursor, and with it the size of the block.
    EXPECT_EQ(rig.ctx.input.anchor.x, 724); // moved by the 9 the cursor could go
}

TEST(PointInput, EnterDependsOnTheZone) {
    Rig rig;
    // With the strip shown, Enter in its text band is ignored and the loop goes on, so here it
    // takes the Esc to return.
    saveMenuStrip(rig.ctx);            // strip at the bottom
    rig.ctx.input.cursor = {300, 290}; // text band: nothing
    rig.keys({key::Enter, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 0);

    rig.ctx.input.cursor = {300, 100};
    rig.keys({key::Enter});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 1);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::None);

    // The same position, row 290, counts as canvas once the strip is gone.
    restoreMenuStrip(rig.ctx); // hidden: Enter anywhere is a point
    rig.ctx.input.cursor = {300, 290};
    rig.keys({key::Enter});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 1);
}

TEST(PointInput, CommandKeysAndIcons) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    rig.keys({'q'});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 1);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::Quit);

    // Slot (250 - 160) / 40 = 2 of the icon bar. Merely resting on an icon sets chosenIndex, even
    // when Esc ends the input, so enterFlag has to be looked at before the choice is acted on.
    rig.ctx.input.cursor = {250, 270}; // on the Lines icon
    rig.keys({key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 0);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::Lines);

    rig.keys({key::Enter});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 1);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::Lines);
}

TEST(PointInput, DigitsChooseColoursAndInputGoesOn) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    // A digit key does not end the loop, unlike a command letter; the Esc does.
    rig.keys({'5', key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.currentColor, 5);
    EXPECT_EQ(rig.ctx.input.enterFlag, 0);
}

TEST(PointInput, InsertAndHomeNeedAnAnchor) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    rig.ctx.input.blockOutlineMode = true;
    rig.ctx.input.anchorMode = AnchorModeKind::AnchorNone;
    // Without an anchor both keys do nothing: the cursor stays at its starting point.
    rig.keys({key::Insert, key::Home, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.anchorMode, AnchorModeKind::AnchorNone);
    EXPECT_EQ(rig.ctx.input.cursor, (Point{360, 150}));

    rig.ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
    rig.keys({key::Insert, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.anchorMode, AnchorModeKind::AnchorFixed);

    // Home spans the whole area above the strip, from (0, 263) to (719, 0), as the strip takes
    // rows 264 to 299. It also lets a fixed anchor follow again.
    rig.keys({key::Home, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.anchorMode, AnchorModeKind::AnchorFollows);
    EXPECT_EQ(rig.ctx.input.cursor, (Point{719, 0}));
    EXPECT_EQ(rig.ctx.input.anchor, (Point{0, 263}));
}

TEST(PointInput, AngleKeysTurnTheirTarget) {
    Rig rig;
    rig.ctx.input.angleKeyTarget = AngleKeyTargetKind::TiltAngle;
    // A press turns the angle by 3 degrees and wraps round, so 0 goes down to 357. Sine and cosine
    // are kept times 1000 and rounded: cos 357 is 999 and sin 357 is -52. sine9 and sine5 hold
    // that sine times 9 and 5, so they have to change with the angle.
    rig.keys({key::AngleDown, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.conics.tiltAngle.angle, 357);
    EXPECT_EQ(rig.ctx.conics.tiltAngle.cosine, 999);
    EXPECT_EQ(rig.ctx.conics.tiltAngle.sine9, -52 * 9);
    // Two presses cross zero: 357 + 6 = 363, which is 3.
    rig.keys({key::AngleUp, key::AngleUp, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.conics.tiltAngle.angle, 3);
    EXPECT_EQ(rig.ctx.conics.tiltAngle.sine5, 52 * 5);

    rig.ctx.input.angleKeyTarget = AngleKeyTargetKind::None;
    rig.keys({key::AngleUp, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.conics.tiltAngle.angle, 3);
}

TEST(PointInput, SpaceHidesAndShowsTheStripUnlessDisabled) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    rig.keys({key::Space, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::BottomHidden);
    rig.keys({key::Space, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::BottomShown);
    rig.ctx.input.stripToggleEnabled = false;
    rig.keys({key::Space, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::BottomShown);
}

TEST(PointInput, PassesLeaveThePictureUnchanged) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto before = rig.planesCopy();
    rig.ctx.input.blockOutlineMode = true;
    rig.ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
    rig.ctx.input.anchor = {10, 10};
    // The moves and the change of anchor mode make the loop redraw its block outline; each drawing
    // has to be taken back, the last one on leaving.
    rig.keys({key::Right, key::Down, key::Insert, key::Left, key::Esc});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.planesCopy(), before);
}

TEST(PointInputMouse, LeftPressIsEscAndMovesNothing) {
    Rig rig;
    rig.installMouseOnPort1();
    // The press ends the input before the packet's motion is used, and clears only its own latch.
    // Esc from the left button comes again only after a release.
    rig.mouse({0x83, 10, 0, 0, 0}); // left down, 10 to the right
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 0);
    EXPECT_EQ(rig.ctx.input.cursor, (Point{360, 150}));
    EXPECT_FALSE(rig.ctx.mouse.escLatch);
    EXPECT_TRUE(rig.ctx.mouse.enterLatch);
}

TEST(PointInputMouse, MotionMovesTheCursorAndTheRightButtonFixesTheAnchor) {
    Rig second;
    second.installMouseOnPort1();
    second.ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
    second.ctx.input.anchor = {0, 0};
    // The x steps 5 + 3 move the cursor right by 8; the y steps 4 + 0 are halved to 2 and move it
    // up, as positive y is upwards. The anchor was following but stays at (0, 0), so the button
    // has to fix it before the motion is applied.
    second.mouse({0x86, 5, 4, 3, 0}); // right button down
    pointInput(second.ctx);           // then the input runs dry: Esc
    EXPECT_EQ(second.ctx.input.cursor, (Point{368, 148}));
    EXPECT_EQ(second.ctx.input.anchorMode, AnchorModeKind::AnchorFixed);
    EXPECT_EQ(second.ctx.input.anchor, (Point{0, 0}));
}

TEST(PointInputMouse, HeldMiddleButtonGivesOneEnter) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.ctx.input.cursor = {100, 100};
    // Here the motion does count: the cursor goes to 101 first, and Enter is given at the new
    // place.
    rig.mouse({0x85, 1, 0, 0, 0});
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 1);
    EXPECT_EQ(rig.ctx.input.cursor, (Point{101, 100}));

    rig.mouse({0x85, 1, 0, 0, 0}); // still held: no second Enter
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.enterFlag, 0);
}

TEST(WaitKeyOrButton, ButtonsGiveTheirCodes) {
    Rig rig;
    rig.installMouseOnPort1();
    // Motion alone does not end the wait, so the first code is that of the left button.
    rig.mouse({0x87, 9, 9, 9, 9, 0x83, 0, 0, 0, 0});
    EXPECT_EQ(waitKeyOrButton(rig.ctx), key::Esc);
    // The left button is still down at first and must not give Esc again. After the release the
    // middle button gives Enter.
    rig.mouse({0x83, 0, 0, 0, 0, 0x87, 0, 0, 0, 0, 0x85, 0, 0, 0, 0});
    EXPECT_EQ(waitKeyOrButton(rig.ctx), key::Enter);
    rig.mouse({0x86, 0, 0, 0, 0});
    EXPECT_EQ(waitKeyOrButton(rig.ctx), key::Insert);
    rig.keys({'x'});
    EXPECT_EQ(waitKeyOrButton(rig.ctx), 'x');
}

} // namespace
} // namespace miravelt
