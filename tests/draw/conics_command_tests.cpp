/*
 * Runs the whole Conics command from scripted keys or mouse reports and judges it by what is left
 * on the Canvas. Reference calls the figure routines directly on a rig of its own, with the centre
 * and anchor the command is expected to reach, and the two Canvases must match byte for byte. As
 * the whole Canvas is compared, a preview that was not taken away fails the test as well. Other
 * tests read the tilt, the icon bar and the returned Next.
 */
#include "draw/conics_command.h"

#include "core/keys.h"
#include "core/menu_strip.h"
#include "draw/conic_figures.h"
#include "support/canvas_model.h"
#include "support/scripted_mouse.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace miravelt {
namespace {

using test::canvasBytes;
using test::Rig;

Next run(Rig& rig, const std::vector<uint16_t>& keys) {
    // The keys are handed over before the command starts, so a list has to carry it through its
    // menus without further help.
    for (uint16_t k : keys) rig.keys({k});
    const Next next = conicsCommand(rig.ctx);
    // Reference has no strip on its Canvas, so it must be gone here before the two are compared.
    if (stripIsShown(rig.ctx)) restoreMenuStrip(rig.ctx);
    return next;
}

// What a figure routine draws in Final on a blank Canvas, for comparison.
struct Reference {
    Rig rig;
    // Sets the cursor anew on each call, because a figure routine may move it. Calls can be
    // chained, and their figures add up on one Canvas. The line width is left alone and must be
    // set on the rig.
    Reference& figure(void (*draw)(Context&), Point centre, Point anchor, uint16_t sides = 120,
                      bool aspect = true, uint16_t tilt = 0) {
        rig.ctx.input.cursor = centre;
        rig.ctx.input.anchor = anchor;
        rig.ctx.conics.polygonSides = sides;
        rig.ctx.conics.aspect = aspect;
        rig.ctx.conics.tiltAngle = tiltTermsOf(tilt);
        rig.ctx.conics.figureMode = LineMode::Final;
        draw(rig.ctx);
        return *this;
    }
    std::vector<uint8_t> canvas() const { return canvasBytes(rig.machine.display); }
};

TEST(ConicsCommand, TiltEntrySteppingWrapsAndEscKeepsTheAngle) {
    struct Case {
        uint16_t before;
        std::vector<uint16_t> keys;
        uint16_t after;
    };
    // One key press is a step of 3 degrees, kept within 0 to 357. Esc drops the steps made since
    // the entry was opened.
    const Case cases[] = {
        {0, {'T', key::Down, key::Enter}, 357},
        {357, {'T', key::Up, key::Enter}, 0},
        {30, {'T', key::Up, key::Up, key::Enter}, 36},
        {30, {'T', key::Up, key::Up, key::Esc}, 30},
        // The menu stays on Tilt: Enter there opens the entry again.
        {0, {'T', key::Enter, key::Enter, key::Up, key::Enter}, 3},
        {0, {'T', key::Esc, key::Enter, key::Down, key::Enter}, 357},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.ctx.conics.tiltAngle = tiltTermsOf(c.before);
        run(rig, c.keys);
        const TiltTerms want = tiltTermsOf(c.after);
        // The angle and the three factors derived from it have to change together; a stale factor
        // would tilt figures by the old angle.
        EXPECT_EQ(rig.ctx.conics.tiltAngle.angle, want.angle) << c.before;
        EXPECT_EQ(rig.ctx.conics.tiltAngle.cosine, want.cosine) << c.before;
        EXPECT_EQ(rig.ctx.conics.tiltAngle.sine9, want.sine9) << c.before;
        EXPECT_EQ(rig.ctx.conics.tiltAngle.sine5, want.sine5) << c.before;
    }
}

TEST(ConicsCommand, AngleKeysTurnEveryFigureButTheCircle) {
    struct Case {
        std::vector<uint16_t> keys;
        uint16_t angle;
    };
    // Each case starts at angle 0. For the rectangle, one step up and two down make -3, which
    // wraps to 357.
    const Case cases[] = {
        {{'C', key::AngleUp, key::AngleUp}, 0},
        {{'E', key::AngleUp, key::AngleUp}, 6},
        {{'A', key::AngleDown}, 357},
        {{'R', key::AngleUp, key::AngleDown, key::AngleDown}, 357},
        {{'P', 'O', key::AngleUp}, 3},
        // Back at the menu after a circle the keys work again.
        {{'C', key::Esc, 'E', key::AngleUp}, 3},
    };
    for (const Case& c : cases) {
        Rig rig;
        run(rig, c.keys);
        EXPECT_EQ(rig.ctx.conics.tiltAngle.angle, c.angle) << c.keys.size();
        // Every preview was taken away again.
        EXPECT_TRUE(test::canvasIs(rig.machine.display, {})) << c.keys.size();
    }
}

TEST(ConicsCommand, EnterDrawsTheFigureAndTheAnchorKeepsItsOffset) {
    Rig rig; // cursor at (360, 150): the anchor starts at (343, 159)
    run(rig, {'C', key::Enter, key::Right, key::Enter});
    Reference ref;
    // The anchor starts 17 columns left of and 9 rows below the cursor. Right moves the cursor by
    // 18 columns, and the anchor goes along from 343 to 361.
    ref.figure(drawCircle, {360, 150}, {343, 159}).figure(drawCircle, {378, 150}, {361, 159});
    EXPECT_EQ(canvasBytes(rig.machine.display), ref.canvas());
}

TEST(ConicsCommand, AFixedAnchorPinsTheBoxCorner) {
    Rig rig;
    rig.ctx.conics.tiltAngle = tiltTermsOf(30);
    // Insert holds the anchor at (343, 159) while the cursor goes 18 columns right and 10 rows up,
    // so the offset grows to 35 and 19. Enter lets the anchor go, and the next Right moves both:
    // (396, 140) with (361, 159).
    run(rig, {'E', key::Insert, key::Right, key::Up, key::Enter, key::Right, key::Enter});
    // After the first Enter the anchor follows again at the new offset.
    Reference ref;
    ref.figure(drawEllipse, {378, 140}, {343, 159}, 120, false, 30)
        .figure(drawEllipse, {396, 140}, {361, 159}, 120, false, 30);
    EXPECT_EQ(canvasBytes(rig.machine.display), ref.canvas());
}

TEST(ConicsCommand, ArcAndRectangleWithTheTilt) {
    Rig rig;
    rig.ctx.conics.tiltAngle = tiltTermsOf(60);
    // The arc is stretched by the fixed anchor, from (343, 159) to a cursor now at row 130.
    // Choosing Rectangle afterwards keeps that cursor but places the anchor at the starting offset
    // again, at (343, 139).
    run(rig, {'A', key::Insert, key::Up, key::Up, key::Enter, key::Esc, 'R', key::Enter});
    Reference ref;
    ref.figure(drawArc, {360, 130}, {343, 159}, 120, true, 60)
        .figure(drawRectangle, {360, 130}, {343, 139}, 120, true, 60);
    EXPECT_EQ(canvasBytes(rig.machine.display), ref.canvas());
}

TEST(ConicsCommand, PolygonMenuComesBackOnTheChosenPolygon) {
    Rig rig;
    // Hexagon, Esc back to the Polygon menu, Enter takes the Hexagon again.
    run(rig, {'P', 'H', key::Esc, key::Enter, key::Enter});
    Reference ref;
    ref.figure(drawEllipse, {360, 150}, {343, 159}, 6);
    EXPECT_EQ(canvasBytes(rig.machine.display), ref.canvas());

    // Esc in the Polygon menu: back on Polygon in the Conics menu, and the
    // Polygon menu starts on Triangle.
    Rig again;
    // The three Enters open the Polygon menu again, take its first entry and draw it.
    run(again, {'P', key::Esc, key::Enter, key::Enter, key::Enter});
    Reference triangle;
    triangle.figure(drawEllipse, {360, 150}, {343, 159}, 3);
    EXPECT_EQ(canvasBytes(again.machine.display), triangle.canvas());
}

TEST(ConicsCommand, WideLinesCarryOver) {
    Rig rig;
    rig.ctx.lines.width = 5;
    run(rig, {'R', key::Enter});
    Reference ref;
    // figure does not touch the width, so it is set here to match the command's rig.
    ref.rig.ctx.lines.width = 5;
    ref.figure(drawRectangle, {360, 150}, {343, 159});
    EXPECT_EQ(canvasBytes(rig.machine.display), ref.canvas());
    EXPECT_TRUE(rig.ctx.input.widthInUse);
}

TEST(ConicsCommand, AnotherCommandWhilePlacingTakesThePreviewAway) {
    // The last key of each list leaves the command from a different place: an ellipse, a polygon
    // reached through its own menu, and a circle with a fixed anchor. Both letter cases are
    // accepted.
    const std::vector<uint16_t> keySets[] = {
        {'E', 'l'}, {'P', 'D', 'q'}, {'C', key::Insert, key::Right, 'B'}};
    const CommandIndex chosen[] = {CommandIndex::Lines, CommandIndex::Quit, CommandIndex::Block};
    for (std::size_t k = 0; k < std::size(keySets); ++k) {
        Rig rig;
        const auto iconBar = rig.ctx.strip.iconBarImage;
        const Next next = run(rig, keySets[k]);
        EXPECT_EQ(next.to, Next::To::Dispatch);
        EXPECT_EQ(next.chosenIndex, chosen[k]);
        EXPECT_EQ(rig.ctx.strip.iconBarImage, iconBar);
        EXPECT_TRUE(test::canvasIs(rig.machine.display, {}));
    }
}

TEST(ConicsCommand, HoldingTheMiddleButtonRepeatsUnderTheContinuousBrush) {
    struct Case {
        BrushModeKind brush;
        std::vector<int16_t> centres;
    };
    // The cursor starts at column 360 and each report moves it before the figure is drawn, so the
    // first centre is 370. Under Singular, a button that stays down draws once.
    const Case cases[] = {{BrushModeKind::Continuous, {370, 380, 390}}, {BrushModeKind::Singular, {370}}};
    for (const Case& c : cases) {
        Rig rig;
        rig.ctx.system.brushMode = c.brush;
        rig.installMouseOnPort1();
        // Middle button down throughout, 10 pixels to the right each time.
        test::ScriptedMouse mouse({{0x85, 10, 0, 0, 0}, {0x85, 10, 0, 0, 0}, {0x85, 10, 0, 0, 0}});
        rig.machine.attachHost(&mouse);
        run(rig, {'C'});
        // mouse is destroyed before rig at the end of the loop body, so the machine must let go of
        // it first.
        rig.machine.attachHost(nullptr);
        Reference ref;
        for (int16_t x : c.centres) ref.figure(drawCircle, {x, 150}, {static_cast<int16_t>(x - 17), 159});
        EXPECT_EQ(canvasBytes(rig.machine.display), ref.canvas()) << static_cast<int>(c.brush);
    }
}

} // namespace
} // namespace miravelt
