/*
 * Checks that the menu strip gives back the canvas rows it covers, and that its icons, labels and
 * status texts land on the right pixels and text cells. Each test builds its own Rig, so no state
 * passes from one to the next. saveMenuStrip draws the strip and restoreMenuStrip takes it away,
 * so pictures are compared while the strip is hidden. The functions under test share the context:
 * a test sets cursor, colours and modes there, makes the call, then reads back pixels, attributes
 * or row text.
 */
#include "core/icon_artwork.h"
#include "core/menu_strip.h"
#include "core/status_row.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <optional>

namespace miravelt {
namespace {

using test::Rig;

TEST(MenuStrip, ShowAndHideRestoreTheRowsUnderIt) {
    // The hidden kind also remembers the edge at which the strip will appear, so both edges are
    // tried; restoring has to return to the same kind.
    for (StripPositionKind hidden : {StripPositionKind::BottomHidden, StripPositionKind::TopHidden}) {
        Rig rig;
        test::paintTestPattern(rig.machine.display);
        const auto before = rig.planesCopy();
        rig.ctx.strip.stripPosition = hidden;
        saveMenuStrip(rig.ctx);
        EXPECT_TRUE(stripIsShown(rig.ctx));
        // The strip's text band is black.
        const int band = hidden == StripPositionKind::TopHidden ? 0 : 286;
        for (int x = 0; x < 720; x += 7) EXPECT_EQ(rig.pixel(x, band + 5), 0);
        restoreMenuStrip(rig.ctx);
        EXPECT_EQ(rig.ctx.strip.stripPosition, hidden);
        const auto after = rig.planesCopy();
        // Only the visible bytes count: 300 rows of 92 bytes make 27600. The planes lie 32768
        // bytes apart in the copy, so byte i of plane 2 is at 65536 + i.
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 27600; ++i)
                ASSERT_EQ(after[static_cast<std::size_t>(p * 32768 + i)],
                          before[static_cast<std::size_t>(p * 32768 + i)]);
    }
}

TEST(MenuStrip, IconsTwiceBringsTheStripBack) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto before = rig.planesCopy();
    saveMenuStrip(rig.ctx);
    // Moving the strip has to give back the rows at the old edge and save those at the new one. If
    // either went wrong, strip pixels would be left in the picture that is compared after
    // restoreMenuStrip.
    iconsCommand(rig.ctx);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::TopShown);
    iconsCommand(rig.ctx);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::BottomShown);
    restoreMenuStrip(rig.ctx);
    const auto after = rig.planesCopy();
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 27600, before.begin()));

    // While a temporary grid is marked as shown, iconsCommand leaves the hidden strip hidden.
    rig.ctx.grid.temporary.shown = true;
    iconsCommand(rig.ctx);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::BottomHidden);
}

// The Canvas rows of the three planes.
std::vector<uint8_t> canvasOf(const Rig& rig) {
    const auto planes = rig.planesCopy();
    std::vector<uint8_t> canvas;
    // Leaves out the bytes of each plane behind row 299, so that two results can be compared whole
    // with ==.
    for (std::size_t p = 0; p < 3; ++p)
        canvas.insert(canvas.end(), planes.begin() + static_cast<std::ptrdiff_t>(p * 32768),
                      planes.begin() + static_cast<std::ptrdiff_t>(p * 32768 + 27600));
    return canvas;
}

TEST(MenuStrip, TheGuardsLeaveTheStripAsTheySayAndTheRowsUnderItWhole) {
    // The Aside guards hide the strip for their lifetime and the Shown guard shows it. They differ
    // in what they leave behind: AsideThenShown ends with the strip shown even if it was hidden
    // before, while AsideAsItWas and Shown return to the state they found.
    enum class Guard { AsideThenShown, AsideAsItWas, AsideEndedEarly, Shown };
    struct Case {
        const char* what;
        Guard guard;
        bool shownBefore;
        bool shownMeanwhile;
        bool shownAfter;
    };
    const Case cases[] = {
        {"aside, then shown", Guard::AsideThenShown, true, false, true},
        {"aside, then shown, hidden before", Guard::AsideThenShown, false, false, true},
        {"aside as it was", Guard::AsideAsItWas, true, false, true},
        {"aside as it was, hidden before", Guard::AsideAsItWas, false, false, false},
        {"aside, ended early", Guard::AsideEndedEarly, true, true, true},
        {"shown, hidden before", Guard::Shown, false, true, false},
        {"shown, shown before", Guard::Shown, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        test::paintTestPattern(rig.machine.display);
        const auto picture = canvasOf(rig);
        if (c.shownBefore) saveMenuStrip(rig.ctx);
        {
            // Optionals let one block hold either guard: just one is filled, and its destructor
            // runs at the closing brace, before shownAfter is checked.
            std::optional<StripAside> aside;
            std::optional<StripShown> shown;
            if (c.guard == Guard::Shown)
                shown.emplace(rig.ctx);
            else
                aside.emplace(rig.ctx, c.guard == Guard::AsideAsItWas ? StripAside::Then::AsItWas
                                                                      : StripAside::Then::Shown);
            // The canvas can equal the picture only while the strip is off it; with the strip
            // shown its pixels differ.
            if (!stripIsShown(rig.ctx)) {
                EXPECT_TRUE(canvasOf(rig) == picture);
            }
            // Ends the guard's work inside the block, so the strip is back while the object still
            // lives. The destructor that follows must not show it a second time.
            if (c.guard == Guard::AsideEndedEarly) aside->end();
            EXPECT_EQ(stripIsShown(rig.ctx), c.shownMeanwhile);
        }
        EXPECT_EQ(stripIsShown(rig.ctx), c.shownAfter);
        // A strip shown twice over would have taken its own pixels for the rows under it.
        if (stripIsShown(rig.ctx)) restoreMenuStrip(rig.ctx);
        EXPECT_TRUE(canvasOf(rig) == picture);
    }
}

// The strip shows the artwork as it is drawn: the left bar, then the Icons
// icon and each command's, 40 columns each, every pixel in its colour.
TEST(MenuStrip, TheIconBarIsItsArtworkPixelForPixel) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    const int top = 300 - 36; // the strip at the bottom, its icon bar first
    // The order is that of the screen: slot 0 is the Icons icon, then the commands. Columns 160 to
    // 719 hold 14 slots of 40, so the commands must fill at least 13 of them.
    std::vector<const IconArt*> icons{&iconsIconArtwork()};
    for (const auto* command : rig.ctx.commands) icons.push_back(&command->icon);
    int wrong = 0;
    for (int row = 0; row < IconBarRows; ++row)
        for (int x = 0; x < 720; ++x) {
            const std::string_view art =
                x < 160 ? leftBarArtwork()[row] : (*icons[static_cast<std::size_t>((x - 160) / 40)])[row];
            // Column within the artwork row. For x = 250 the slot is (250 - 160) / 40 = 2, the
            // second command, and the column is 90 % 40 = 10.
            const int column = x < 160 ? x : (x - 160) % 40;
            // The artwork holds one digit per pixel. A row may be shorter than its slot; the
            // columns behind its end count as colour 0.
            const int color = column < static_cast<int>(art.size()) ? (art[column] - '0') & 7 : 0;
            wrong += rig.pixel(x, top + row) != color;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(MenuStrip, SelectColorPaintsTheCurrentColourBox) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    // The two pixels read below, (1, 265) and (32, 284), are far corners of the filled area; the
    // frame pixel at (0, 264) has to keep its colour 0.
    selectColor(rig.ctx, 6);
    EXPECT_EQ(rig.ctx.input.currentColor, 6);
    EXPECT_EQ(rig.pixel(1, 265), 6);
    EXPECT_EQ(rig.pixel(32, 284), 6);
    EXPECT_EQ(rig.pixel(0, 264), 0); // the frame
}

TEST(MenuStrip, CommandIconInvertsAndComesBack) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    std::vector<uint8_t> before;
    // Columns 200 to 239 are slot 1 of the icon bar, the System icon, and row 270 lies inside the
    // bar.
    for (int x = 200; x < 240; ++x) before.push_back(rig.pixel(x, 270));
    rig.ctx.input.activeCommand = CommandIndex::System;
    toggleCommandIcon(rig.ctx);
    for (int x = 200; x < 240; ++x)
        EXPECT_EQ(rig.pixel(x, 270), 7 - before[static_cast<std::size_t>(x - 200)]);
    // Inverting turns colour c into 7 - c, so 1 becomes 6, and a second call gives 1 again. The
    // calls must therefore come in pairs.
    toggleCommandIcon(rig.ctx);
    for (int x = 200; x < 240; ++x) EXPECT_EQ(rig.pixel(x, 270), before[static_cast<std::size_t>(x - 200)]);
}

// One cursor position with the item it should choose, and the text column, wording and attribute
// of the label. The columns fit the item's left edge divided by 9 and rounded: the Quit slot
// starts at 680, which gives 76, so its four letters end in the last column, 79.
struct LabelCase {
    Point cursor;
    CommandIndex chosen;
    int column;
    std::string_view label;
    uint8_t attribute;
};

TEST(IconLabel, TheItemUnderTheCursor) {
    const LabelCase cases[] = {
        {{100, 280}, CommandIndex::Color5, 11, "5-cyan", 0x0D},
        {{100, 270}, CommandIndex::Color1, 11, "1-blue", 0x09},
        {{719, 270}, CommandIndex::Quit, 76, "Quit", 0x0F},
        {{80, 264}, CommandIndex::Color0, 9, "0-black", 0x1F},
        {{159, 285}, CommandIndex::Color7, 16, "7-white", 0x0F},
        {{160, 270}, CommandIndex::Icons, 18, "Icons", 0x0F},
        {{20, 270}, CommandIndex::ColorBox, 0, "Current color is blue", 0x0F},
        {{50, 270}, CommandIndex::PaintBox, 0, "Paint mix is blue & blue", 0x0F},
    };
    for (const auto& c : cases) {
        Rig rig;
        saveMenuStrip(rig.ctx);
        rig.ctx.input.cursor = c.cursor;
        showIconLabel(rig.ctx);
        EXPECT_EQ(rig.ctx.input.chosenIndex, c.chosen);
        const std::string row = rig.menuRowText();
        EXPECT_EQ(row.substr(static_cast<std::size_t>(c.column), c.label.size()), c.label);
        // The label stands in text row 24, the last of 25, as the strip is at the bottom. A
        // colour's label has attribute 8 + colour, such as 0x0D for 5; black is the exception with
        // 0x1F.
        EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + c.column), c.attribute) << c.label;
    }
}

TEST(IconLabel, LowerSwatchRowAtTheTop) {
    Rig rig;
    rig.ctx.strip.stripPosition = StripPositionKind::TopHidden;
    saveMenuStrip(rig.ctx);
    // At the top the text band takes rows 0 to 13 and the icon bar starts at 14. Row 25 is bar row
    // 11, the first of the lower swatches; row 24 is bar row 10, the last of the upper ones.
    rig.ctx.input.cursor = {100, 25};
    showIconLabel(rig.ctx);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::Color5);
    rig.ctx.input.cursor = {100, 24};
    showIconLabel(rig.ctx);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::Color1);
    EXPECT_EQ(rig.menuRowText(0).substr(11, 6), "1-blue");
}

TEST(CoordinateField, CartesianAndOffset) {
    Rig rig;
    rig.ctx.input.cursor = {90, 80};
    rig.ctx.system.coordinateOrigin = {100, 100};
    rig.ctx.system.xSign = 1;
    rig.ctx.system.ySign = -1;
    // Each value is (cursor - origin) * sign: x is 90 - 100 = -10 and y is (80 - 100) * -1 = 20.
    EXPECT_EQ(coordinateField(rig.ctx), "x:- 10  y:  20 ");
    rig.ctx.system.coordinateOrigin = {0, 0};
    rig.ctx.system.ySign = 1;
    rig.ctx.input.cursor = {719, 0};
    EXPECT_EQ(coordinateField(rig.ctx), "x: 719  y:   0 ");
    rig.ctx.system.coordinateMode = CoordinateModeKind::Offset;
    rig.ctx.input.cursor = {17, 1};
    // The byte offset is that of the 16-bit word: 1 * 92 + 17 / 16 * 2 = 94, or 005E. The pixel is
    // bit 17 % 16 = 1 counted from the left, so the mask is 8000 shifted right once.
    EXPECT_EQ(coordinateField(rig.ctx), "o:005E  b:4000 ");
}

TEST(StatusRow, PromptMarksCoordinatesAndSwatch) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    rig.ctx.input.cursor = {5, 7};
    // The swatch at column 78 shows the colour under the cursor, so colour 3 is put there first
    // and attribute 0x0B, 8 + 3, is expected.
    setPixel(rig.machine.display, 5, 7, 3);
    rig.ctx.input.pointPrompt = "Straight line";
    rig.ctx.input.anchorMode = AnchorModeKind::AnchorFixed;
    rig.ctx.input.widthInUse = true;
    rig.ctx.lines.width = 5;
    showStatusRow(rig.ctx);
    const std::string row = rig.menuRowText();
    EXPECT_EQ(row.substr(0, 13), "Straight line");
    EXPECT_EQ(rig.machine.display.readAttribute(24 * 80), 0x0C);
    EXPECT_EQ(row.substr(44, 6), "Wide\xDB\xDB");
    EXPECT_EQ(row.substr(50, 6), "Anchor");
    EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + 50), 0x1C);
    EXPECT_EQ(row.substr(63, 15), "x:   5  y:   7 ");
    EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + 78), 0x0B);

    // Pen mode takes over the six columns of the anchor mark although the anchor is still fixed.
    // With the block outline on as well, everything from column 56 is blank, which also proves
    // that the older coordinates and swatch are wiped.
    rig.ctx.lines.penMode = true;
    rig.ctx.input.blockOutlineMode = true;
    showStatusRow(rig.ctx);
    const std::string pen = rig.menuRowText();
    EXPECT_EQ(pen.substr(50, 6), "Pen\xDB\xDB\xDB");
    EXPECT_EQ(pen.substr(56), std::string(24, ' '));
}

} // namespace
} // namespace miravelt
