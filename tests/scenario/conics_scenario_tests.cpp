// The Conics command driven through headless scripts.

#include "draw/conic_figures.h"
#include "platform/video/display_memory.h"
#include "support/canvas_model.h"
#include "support/scenario.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::dumpPixel;
using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

// A screen dump with a display view over its bytes. Members are initialised in the order they are
// declared, so bytes must stay before display, which is built from the member and not from the
// moved-from parameter.
struct Dump {
    std::vector<uint8_t> bytes;
    DisplayMemory display;
    explicit Dump(std::vector<uint8_t> b) : bytes(std::move(b)), display(bytes) {}
    // Attributes lie row by row, 80 to a row: row 24, column 9 is 24 * 80 + 9 = 1929 bytes past
    // the start of the attributes.
    uint8_t attribute(int row, int column) const { return bytes[TextAttrsOffset + row * 80 + column]; }
    std::string menuRow() const { return dumpTextRow(bytes, 24); }
};

constexpr const char* ConicsMenuText = "Conics:  Circle  Ellipse  Arc  Rectangle  Polygon  Tilt";
constexpr const char* PolygonMenuText = "Polygon:  Triangle  Square  Pentagon  Hexagon  Octagon  Decagon";

// The columns are those where the menu entries begin, for example 9 for Circle after "Conics:" and
// two spaces. One attribute is read per entry, 0x1D on the highlighted one and 0x0D on the others,
// so exactly one of the listed entries may be lit.
void expectHighlighted(const Dump& d, std::initializer_list<int> columns, int highlighted, const char* what) {
    for (int column : columns)
        EXPECT_EQ(d.attribute(24, column), column == highlighted ? 0x1D : 0x0D)
            << what << " column " << column;
}

// One run goes down into the menus and back, with a dump at each stage. After an Esc the highlight
// must be on the entry just left: column 38 for Hexagon, 42 for Polygon, 17 for Ellipse and 51 for
// Tilt.
TEST(ConicsScenario, EscGoesBackThroughThePolygonMenuToTheConicsMenu) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\ntype C\n"
                                    "dump menu.mem\n"
                                    "type P\ntype H\n"
                                    "dump hexagon.mem\n"
                                    "key Esc\n"
                                    "dump polygon-menu.mem\n"
                                    "key Esc\n"
                                    "dump conics-menu.mem\n"
                                    "type E\nkey Esc\n"
                                    "dump after-ellipse.mem\n"
                                    "type T\n"
                                    "dump tilt.mem\n"
                                    "key Esc\n"
                                    "dump after-tilt.mem\n"
                                    "key Esc\n"
                                    "dump main.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::initializer_list<int> conicsColumns = {9, 17, 26, 31, 42, 51};
    const std::initializer_list<int> polygonColumns = {10, 20, 28, 38, 47, 56};

    const Dump menu(readBytes(dir / "menu.mem"));
    EXPECT_EQ(menu.menuRow().substr(0, 55), ConicsMenuText);
    expectHighlighted(menu, conicsColumns, 9, "menu");

    const Dump hexagon(readBytes(dir / "hexagon.mem"));
    EXPECT_EQ(hexagon.menuRow().substr(0, 7), "Polygon");
    // In the menu these ten columns hold the colon and the start of Triangle, so blanks here show
    // that the menu text was wiped and not just overwritten at its start.
    EXPECT_EQ(hexagon.menuRow().substr(7, 10), std::string(10, ' '));

    const Dump polygonMenu(readBytes(dir / "polygon-menu.mem"));
    EXPECT_EQ(polygonMenu.menuRow().substr(0, 63), PolygonMenuText);
    expectHighlighted(polygonMenu, polygonColumns, 38, "polygon menu");
    // The hexagon's preview is gone.
    EXPECT_TRUE(test::canvasIs(polygonMenu.display, {}, 0, 263));

    const Dump conicsMenu(readBytes(dir / "conics-menu.mem"));
    EXPECT_EQ(conicsMenu.menuRow().substr(0, 55), ConicsMenuText);
    expectHighlighted(conicsMenu, conicsColumns, 42, "conics menu");

    expectHighlighted(Dump(readBytes(dir / "after-ellipse.mem")), conicsColumns, 17, "after ellipse");
    const Dump tilt(readBytes(dir / "tilt.mem"));
    EXPECT_EQ(tilt.menuRow().substr(0, 15), "Tilt angle: 000");
    EXPECT_EQ(tilt.attribute(24, 0), 0x0C);
    expectHighlighted(Dump(readBytes(dir / "after-tilt.mem")), conicsColumns, 51, "after tilt");
    EXPECT_EQ(Dump(readBytes(dir / "main.mem")).menuRow().substr(0, 17), "No active command");
}

TEST(ConicsScenario, AnotherCommandWhilePlacingAFigureStartsAtOnce) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\n"
                                    "dump start.mem\n"
                                    "type C\ntype E\nkey Right\n"
                                    "dump placing.mem\n"
                                    "type l\n"
                                    "dump lines.mem\n"
                                    "key Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Dump start(readBytes(dir / "start.mem"));
    // The cursor starts at x = 360 and one Right moves it 18, to 378. The dump is taken before the
    // figure is fixed, so what it shows is the preview.
    const Dump placing(readBytes(dir / "placing.mem"));
    // The ellipse follows the cursor: its rightmost point is at (378 + 17, 150).
    EXPECT_EQ(dumpPixel(placing.bytes, 395, 150), 1);
    EXPECT_EQ(placing.menuRow().substr(0, 7), "Ellipse");

    const Dump lines(readBytes(dir / "lines.mem"));
    EXPECT_EQ(lines.menuRow().substr(0, 33), "Lines:  Straight  Freehand  Width");
    // The preview is gone; the strip covers rows 264 to 299.
    EXPECT_TRUE(test::canvasIs(lines.display, {}, 0, 263));
    // Lines is highlighted in the icon bar, Conics is not any more.
    auto iconDiffers = [&](const Dump& d, int firstColumn) {
        // Compares one icon, 40 pixels wide and 20 rows high, with the dump taken before a command
        // was chosen. One differing pixel is enough.
        for (int y = 265; y <= 284; ++y)
            for (int x = firstColumn; x < firstColumn + 40; ++x)
                if (dumpPixel(d.bytes, x, y) != dumpPixel(start.bytes, x, y)) return true;
        return false;
    };
    // This first check shows that the highlight on Conics can be seen at all; without it the next
    // one could pass by looking in the wrong place.
    EXPECT_TRUE(iconDiffers(placing, 320));
    EXPECT_FALSE(iconDiffers(lines, 320));
    EXPECT_TRUE(iconDiffers(lines, 240));
}

// Three AngleUp presses must read as 009, so one press is 3 degrees. The second dump comes after
// going back to the main menu, which must not reset the angle.
TEST(ConicsScenario, AngleKeysTurnTheFigureAndTheTiltIsKept) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\ntype C\ntype R\n"
                                    "key AngleUp AngleUp AngleUp Enter Esc\n"
                                    "type T\n"
                                    "dump tilt.mem\n"
                                    "key Esc Esc\n"
                                    "type C\ntype T\n"
                                    "dump tilt-again.mem\n"
                                    "key Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Dump(readBytes(dir / "tilt.mem")).menuRow().substr(0, 15), "Tilt angle: 009");
    EXPECT_EQ(Dump(readBytes(dir / "tilt-again.mem")).menuRow().substr(0, 15), "Tilt angle: 009");

    // The expected picture is drawn directly by drawRectangle, which takes its input from ctx
    // alone, so cursor, anchor, tilt and mode must be set before the call. The corners (343, 159)
    // and (360, 150) span 18 x 10 pixels, both ends counted.
    test::Rig reference;
    reference.ctx.input.cursor = {360, 150};
    reference.ctx.input.anchor = {343, 159};
    reference.ctx.conics.tiltAngle = tiltTermsOf(9);
    reference.ctx.conics.figureMode = LineMode::Final;
    drawRectangle(reference.ctx);
    const Dump after(readBytes(dir / "display.mem"));
    EXPECT_EQ(test::canvasBytes(after.display), test::canvasBytes(reference.machine.display));
}

} // namespace
} // namespace miravelt
