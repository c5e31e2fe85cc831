// The Text command driven through headless scripts, with the shipped fonts
// and fonts of the current directory.

#include "draw/draw_text.h"
#include "draw/font_file.h"
#include "platform/video/display_memory.h"
#include "support/scenario.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace miravelt {
namespace {

using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;
using test::writeBytes;

// Types, places and confirms text through scripts, then compares the dumped picture with one drawn
// in process. textDrawn makes that reference: it loads the same font bytes into a test rig and
// calls drawText on a black display, and drawingRows cuts both pictures to the rows above the
// strip. The scripts dump at several points, so the menu row can be checked at the stages of one
// run. Fonts come from the folder given by --data and from the scratch directory, and Input is
// refused while none is loaded. No test writes a display file first, so the program draws on black
// too.
const std::filesystem::path DataFolder = std::filesystem::path(MIRAVELT_SOURCE_DIR) / "data";

// The rows above the strip at the bottom, in each plane.
std::vector<uint8_t> drawingRows(const std::vector<uint8_t>& display) {
    std::vector<uint8_t> rows;
    // Planes start PlaneWindowBytes apart. Rows 0 to 263 of each are joined in plane order, so
    // display must hold all three windows.
    for (std::size_t p = 0; p < 3; ++p) {
        const auto plane = display.begin() + static_cast<std::ptrdiff_t>(p * PlaneWindowBytes);
        rows.insert(rows.end(), plane, plane + 264 * RowBytes);
    }
    return rows;
}

// The drawing rows after drawText in Final with this font file, on black, the strip at the bottom.
std::vector<uint8_t> textDrawn(const std::vector<uint8_t>& fontFile, std::string_view text, Point cursor,
                               Point anchor) {
    test::Rig rig;
    std::size_t at = 0;
    // The buffer needs its full size before the fixed-size span below is made over its data.
    rig.ctx.text.fontBuffer.assign(FontBufferBytes, 0);
    readFontFile(
        [&](std::span<uint8_t> into) {
            // Serves the bytes as a file would: a request beyond the end gets what is left, and
            // later ones get 0. With a font of five bytes, requests for 1 and 4 use it up and the
            // next returns 0.
            const std::size_t n = std::min(into.size(), fontFile.size() - at);
            std::copy_n(fontFile.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
            at += n;
            return n;
        },
        std::span<uint8_t, FontBufferBytes>(rig.ctx.text.fontBuffer.data(), FontBufferBytes));
    // drawText takes the strip position, the string and both corners from the context, so they are
    // set before the call. The cursor is the lower left start point and the anchor the opposite
    // corner, 16 columns to the right per character and 11 rows up: twelve characters from (360,
    // 150) give (552, 139).
    rig.ctx.strip.stripPosition = StripPositionKind::BottomShown;
    rig.ctx.text.string = std::string(text);
    rig.ctx.input.cursor = cursor;
    rig.ctx.input.anchor = anchor;
    drawText(rig.ctx, LineMode::Final);
    auto bytes = rig.machine.display.bytes();
    return drawingRows({bytes.begin(), bytes.end()});
}

// A font of one glyph: "H" as a box with a bar.
std::vector<uint8_t> userFont() {
    FontGlyphs glyphs;
    // A stroke is a line given by the x and y of its two ends. The first four close a box 12 wide
    // and 10 high, the fifth is the bar at height 5.
    glyphs['H' - FirstGlyphChar] = {
        {0, 0, 0, 10}, {0, 10, 12, 10}, {12, 10, 12, 0}, {12, 0, 0, 0}, {0, 5, 12, 5}};
    return encodeFontFile(glyphs);
}

std::string slots(std::initializer_list<const char*> names) {
    std::string row;
    for (const char* name : names) {
        std::string slot = name;
        // Pads a short name to ten characters and would cut a longer one. Eight slots fill the 80
        // columns, so the tests compare the whole row.
        slot.resize(10, ' ');
        row += slot;
    }
    return row;
}

// The four dumps catch the font list, the placing step, the question and the menu after Confirm.
// The Enter after placing.mem accepts the start position (360, 150) unmoved.
TEST(TextScenario, AShippedFontTypedPlacedAndConfirmed) {
    ScratchDir dir;
    // The shipped fonts in name order, a plain Latin one first: Enter takes it.
    const auto run = runScript(dir,
                               "key Enter\ntype TF\n"
                               "dump list.mem\n"
                               "key Enter\n"
                               "type I\ntype Hello, World\nkey Enter\n"
                               "dump placing.mem\n"
                               "key Enter\n"
                               "dump question.mem\n"
                               "type C\n"
                               "dump drawn.mem\n",
                               {"--data", DataFolder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dumpTextRow(readBytes(dir / "list.mem"), 24),
              slots({"BLOCK", "BLOCKB", "CYRILLIC", "FRAKTUR", "GOTHIC", "GREEK", "ITALIC", "ITALICB"}));
    EXPECT_EQ(dumpTextRow(readBytes(dir / "placing.mem"), 24).substr(0, 28), "Text: lower left start point");
    EXPECT_EQ(dumpTextRow(readBytes(dir / "question.mem"), 24).substr(0, 22), "Text:  Confirm  Abort ");
    const auto font = readBytes(DataFolder / "fonts/BLOCK.FON");
    EXPECT_EQ(drawingRows(readBytes(dir / "drawn.mem")),
              textDrawn(font, "Hello, World", {360, 150}, {552, 139}));
}

// The second text starts five Downs of 10 rows lower, at row 200. F1 must go back only to the
// start of the second run of Text: Kept was also drawn after undo was turned on, and it has to
// stay.
TEST(TextScenario, UndoTakesBackWhatTheLastTextRunConfirmed) {
    ScratchDir dir;
    // Undo on; one text confirmed in a first run of Text, another in a second;
    // F1 in the main loop, then Text once more so that the picture is dumped
    // at a menu, without the cursor.
    const auto run = runScript(dir,
                               "key Enter\ntype SUA\nkey Esc\n"
                               "type TF\nkey Enter\n"
                               "type I\ntype Kept\nkey Enter Enter\ntype C\nkey Esc\n"
                               "type TI\ntype Undo me\nkey Enter Down*5 Enter\ntype C\n"
                               "dump drawn.mem\n"
                               "key Esc F1\ntype T\n"
                               "dump undone.mem\n",
                               {"--data", DataFolder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto font = readBytes(DataFolder / "fonts/BLOCK.FON");
    const auto kept = textDrawn(font, "Kept", {360, 150}, {424, 139});
    // This is the second text alone, the part that F1 removes; the picture expected after F1 is
    // kept.
    const auto undone = textDrawn(font, "Undo me", {360, 200}, {472, 189});
    std::vector<uint8_t> both(kept.size());
    // On black the plane bits of the two texts can be joined with OR. Their blocks, rows 139 to
    // 150 and 189 to 200, do not meet.
    for (std::size_t i = 0; i < both.size(); ++i) both[i] = kept[i] | undone[i];
    EXPECT_EQ(drawingRows(readBytes(dir / "drawn.mem")), both);
    EXPECT_EQ(drawingRows(readBytes(dir / "undone.mem")), kept);
}

TEST(TextScenario, AUserFontShadowsTheShippedOneOfItsName) {
    ScratchDir dir;
    writeBytes(dir / "block.fon", userFont()); // the host's case does not matter
    writeBytes(dir / "MINE.FON", userFont());
    const auto run = runScript(dir,
                               "key Enter\ntype TF\n"
                               "dump list.mem\n"
                               "key Enter\n"
                               "type I\ntype HH\nkey Enter Enter\ntype C\n"
                               "dump drawn.mem\n",
                               {"--data", DataFolder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The fonts of the scratch directory come first, in name order, and the shipped ones follow.
    // BLOCK is listed once, and MINE takes a slot, so ITALICB no longer fits on the row.
    EXPECT_EQ(dumpTextRow(readBytes(dir / "list.mem"), 24),
              slots({"BLOCK", "MINE", "BLOCKB", "CYRILLIC", "FRAKTUR", "GOTHIC", "GREEK", "ITALIC"}));
    // Enter took the first item, so the box glyphs show that BLOCK now means the user's file. Two
    // characters of 16 columns put the anchor at 392.
    EXPECT_EQ(drawingRows(readBytes(dir / "drawn.mem")), textDrawn(userFont(), "HH", {360, 150}, {392, 139}));
}

TEST(TextScenario, NoFontsAtAll) {
    ScratchDir dir;
    // This folder stands in for the shipped data, and the scratch directory has no fonts either,
    // so both sources are empty.
    std::filesystem::create_directory(dir / "empty");
    const auto run = runScript(dir,
                               "key Enter\ntype TF\n"
                               "dump none.mem\n"
                               "key Space\n"
                               "dump menu.mem\n"
                               "type I\n"
                               "dump input.mem\n",
                               {"--data", (dir / "empty").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The font list gives way to a message, a key leads back to the Text menu, and Input is then
    // refused because nothing was loaded.
    EXPECT_EQ(dumpTextRow(readBytes(dir / "none.mem"), 24).substr(0, 28), "No files.  Press any key... ");
    EXPECT_EQ(dumpTextRow(readBytes(dir / "menu.mem"), 24).substr(0, 26), "Text:  Input  Font  Angle ");
    EXPECT_EQ(dumpTextRow(readBytes(dir / "input.mem"), 24).substr(0, 34),
              "No font loaded.  Press any key... ");
}

// The list is in name order, BAD before ONE, so Enter alone takes BAD and Right Enter takes ONE.
// --data names the scratch directory itself, which keeps the shipped fonts out of the list.
TEST(TextScenario, AnIncompatibleFontLeavesNoFontLoaded) {
    ScratchDir dir;
    // Records of 1, 0 and 64 strokes: the third is not a font record.
    std::vector<uint8_t> bad = {1, 0, 0, 0, 10, 0, 64};
    // All 256 bytes for the 64 strokes are present, 7 + 256 = 263 in the file, so it is the count
    // that makes the font incompatible and not an early end.
    bad.resize(bad.size() + 64 * 4, 0);
    writeBytes(dir / "BAD.FON", bad);
    writeBytes(dir / "ONE.FON", {1, 0, 0, 0, 10}); // one complete record: "!" alone
    // ONE first, then BAD: the font loaded before is no longer usable either.
    const auto ok = runScript(dir,
                              "key Enter\ntype TF\nkey Right Enter\n"
                              "dump one.mem\n"
                              "type F\nkey Enter\n"
                              "dump incompatible.mem\n"
                              "key Space\ntype I\n"
                              "dump input.mem\n"
                              "key Space\ntype F\nkey Right Enter\n"
                              "type I\ntype !\nkey Enter Enter\ntype C\n"
                              "dump drawn.mem\n",
                              {"--data", dir.path().string()});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(dumpTextRow(readBytes(dir / "incompatible.mem"), 24).substr(0, 41),
              "Incompatible font file.  Press any key...");
    EXPECT_EQ(dumpTextRow(readBytes(dir / "input.mem"), 24).substr(0, 33),
              "No font loaded.  Press any key...");
    EXPECT_EQ(dumpTextRow(readBytes(dir / "one.mem"), 24).substr(0, 26), "Text:  Input  Font  Angle ")
        << "a font of one record loads without a word";
    // ONE is loaded a second time after the failure and draws normally, so a refused file does not
    // block later loads.
    EXPECT_EQ(drawingRows(readBytes(dir / "drawn.mem")),
              textDrawn({1, 0, 0, 0, 10}, "!", {360, 150}, {376, 139}));
}

} // namespace
} // namespace miravelt
