// The Lines command driven through headless scripts.

#include "draw/conic_figures.h"
#include "platform/video/display_memory.h"
#include "support/canvas_model.h"
#include "support/scenario.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::dumpTextRow;
using test::pixelsOf;
using test::readBytes;
using test::runScript;
using test::ScratchDir;
using Points = std::vector<std::pair<int, int>>;

// Both ends are included and may come in either order, so row(150, 360, 396) gives 37 points.
Points row(int y, int x0, int x1) {
    Points p;
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) p.push_back({x, y});
    return p;
}
// Works as row does, but downwards: column(396, 150, 180) gives 31 points.
Points column(int x, int y0, int y1) {
    Points p;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) p.push_back({x, y});
    return p;
}
// Points are appended without dropping repeats. A corner shared by two segments, such as (396,
// 150) in the polyline test, is listed twice, with one colour for both.
Points joined(std::initializer_list<Points> parts) {
    Points all;
    for (const Points& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A dump read back as display memory.
struct Dump {
    std::vector<uint8_t> bytes;
    DisplayMemory display;
    // bytes has to be declared before display: members are initialised in that order, and display
    // is built from the filled member, because b has been moved from by then.
    explicit Dump(std::vector<uint8_t> b) : bytes(std::move(b)), display(bytes) {}
    // Attributes take one byte a cell, 80 to a row, so row 24, column 50 is byte 1970 of the
    // attribute area. Keep column below 80, or the byte read belongs to the next row.
    uint8_t attribute(int row, int column) const { return bytes[TextAttrsOffset + row * 80 + column]; }
};

TEST(LinesScenario, APolylineOfThreeSegmentsSharesItsEndPoints) {
    ScratchDir dir;
    // The line begins at (360, 150). One Right moves 18 pixels and one Down 10, so Right*2 ends at
    // x 396 and Down*3 at y 180. Each Enter ends a segment, and the next one starts from that
    // point.
    const auto run = runScript(dir, "key Enter\ntype L\ntype S\n"
                                    "key Insert Right*2 Enter Down*3 Enter Left*2 Enter\n"
                                    "key Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Dump after(readBytes(dir / "display.mem"));
    EXPECT_TRUE(test::canvasIs(
        after.display, pixelsOf(joined({row(150, 360, 396), column(396, 150, 180), row(180, 360, 396)}), 1)));
}

TEST(LinesScenario, AFreehandStrokeFollowsThePenWhileItIsDown) {
    ScratchDir dir;
    // Fine keys move one pixel, so the stroke runs from (360, 150) by (364, 150) and (364, 154) to
    // (362, 154). The second Insert lifts the pen, and the Right and Down after it must leave no
    // mark.
    const auto run = runScript(dir, "key Enter\ntype 2\ntype L\ntype F\n"
                                    "dump pen-up.mem\n"
                                    "key Insert FineRight*4 FineDown*4 FineLeft*2\n"
                                    "dump pen-down.mem\n"
                                    "key Insert Right Down\n"
                                    "key Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Dump penUp(readBytes(dir / "pen-up.mem"));
    EXPECT_EQ(dumpTextRow(penUp.bytes, 24).substr(0, 13), "Freehand line");
    // The pen state is shown from column 50. It must be blank before Insert, or finding Pen there
    // later would prove nothing.
    EXPECT_EQ(dumpTextRow(penUp.bytes, 24).substr(50, 6), std::string(6, ' '));
    const Dump penDown(readBytes(dir / "pen-down.mem"));
    EXPECT_EQ(dumpTextRow(penDown.bytes, 24).substr(50, 3), "Pen");
    EXPECT_EQ(penDown.attribute(24, 50), 0x1C);

    const Dump after(readBytes(dir / "display.mem"));
    EXPECT_TRUE(test::canvasIs(
        after.display, pixelsOf(joined({row(150, 360, 364), column(364, 150, 154), row(154, 362, 364)}), 2)));
}

TEST(LinesScenario, WidthFiveIsCarriedIntoConicsAndShownAsWide) {
    ScratchDir dir;
    // The width is chosen in Lines and the circle is drawn from another command, so the setting
    // has to outlast the Lines menu. Dumps are taken on the way because row 24 changes with each
    // step.
    const auto run = runScript(dir, "key Enter\ntype L\ntype W\n"
                                    "dump width-menu.mem\n"
                                    "type 5\ntype S\n"
                                    "dump straight.mem\n"
                                    "key Esc Esc\ntype C\ntype C\n"
                                    "dump circle.mem\n"
                                    "key Enter Esc Esc\n"
                                    "dump main.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Dump widthMenu(readBytes(dir / "width-menu.mem"));
    EXPECT_EQ(dumpTextRow(widthMenu.bytes, 24).substr(0, 23), "Line width:  1  3  5  7");
    EXPECT_EQ(widthMenu.attribute(24, 13), 0x1D); // on the width in use

    const Dump straight(readBytes(dir / "straight.mem"));
    EXPECT_EQ(dumpTextRow(straight.bytes, 24).substr(0, 13), "Straight line");
    EXPECT_EQ(dumpTextRow(straight.bytes, 24).substr(44, 4), "Wide");
    const Dump circle(readBytes(dir / "circle.mem"));
    EXPECT_EQ(dumpTextRow(circle.bytes, 24).substr(0, 6), "Circle");
    EXPECT_EQ(dumpTextRow(circle.bytes, 24).substr(44, 4), "Wide");
    EXPECT_EQ(circle.attribute(24, 44), 0x1C);
    // No command draws with the width: no mark.
    const Dump main(readBytes(dir / "main.mem"));
    EXPECT_EQ(dumpTextRow(main.bytes, 24).substr(0, 17), "No active command");
    EXPECT_EQ(dumpTextRow(main.bytes, 24).substr(44, 4), "    ");

    // The rig draws the circle by a direct call, with the state the script should have reached.
    // The script moves no cursor, so it is still at (360, 150); the anchor lies 17 columns to its
    // left.
    test::Rig reference;
    reference.ctx.lines.width = 5;
    reference.ctx.input.cursor = {360, 150};
    reference.ctx.input.anchor = {343, 159};
    reference.ctx.conics.figureMode = LineMode::Final;
    drawCircle(reference.ctx);
    const Dump after(readBytes(dir / "display.mem"));
    EXPECT_EQ(test::canvasBytes(after.display), test::canvasBytes(reference.machine.display));
    // Near the rightmost point the circle is steep: the brush lies across, in the row.
    for (int x = 375; x <= 379; ++x) EXPECT_EQ(test::dumpPixel(after.bytes, x, 150), 1) << x;
}

TEST(LinesScenario, EscGoesBackToTheLinesMenuOnTheItemLeft) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\ntype L\n"
                                    "dump menu.mem\n"
                                    "type F\nkey Esc\n"
                                    "dump after-freehand.mem\n"
                                    "type W\nkey Esc\n"
                                    "dump after-width.mem\n"
                                    "type S\nkey Esc\n"
                                    "dump after-straight.mem\n"
                                    "key Esc\n"
                                    "dump main.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    struct Case {
        const char* file;
        int highlightedColumn;
    };
    // Each column is the first letter of an item: Straight at 8, Freehand at 18, Width at 28.
    // Straight is visited last, so the highlight has to move back from 28 to 8.
    const Case cases[] = {
        {"menu.mem", 8}, {"after-freehand.mem", 18}, {"after-width.mem", 28}, {"after-straight.mem", 8}};
    for (const Case& c : cases) {
        const Dump d(readBytes(dir / c.file));
        EXPECT_EQ(dumpTextRow(d.bytes, 24).substr(0, 33), "Lines:  Straight  Freehand  Width") << c.file;
        // Looking at all three items catches a highlight left behind on an old item as well as a
        // missing one.
        for (int column : {8, 18, 28})
            EXPECT_EQ(d.attribute(24, column), column == c.highlightedColumn ? 0x1D : 0x0D)
                << c.file << " " << column;
    }
    const Dump main(readBytes(dir / "main.mem"));
    EXPECT_EQ(dumpTextRow(main.bytes, 24).substr(0, 17), "No active command");
}

} // namespace
} // namespace miravelt
