/*
 * Runs textCommand from typing through placing to the final question and compares the Canvas with
 * one that drawText draws directly. Session owns a rig and a Recorder, which feeds one key at each
 * wait and keeps the menu row and Canvas seen there, so that prompts in the middle of a run can be
 * checked afterwards. withText() builds the expected picture on a rig of its own. A font must be
 * loaded before text can be typed; Session does this unless told not to.
 */
#include "draw/text_command.h"

#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/state/undo_state.h"
#include "draw/draw_text.h"
#include "draw/font_file.h"
#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace miravelt {
namespace {

using test::canvasBytes;
using test::Rig;

// Hands the program one key each time it waits, and notes the menu row and
// the Canvas as they were at that wait.
class Recorder final : public InputHost {
  public:
    struct Wait {
        std::string menuRow;
        std::vector<uint8_t> canvas;
    };
    std::deque<uint16_t> keys;
    std::vector<Wait> waits;
    // The bottom text row, where the menu appears while the strip is at the bottom.
    int row = 24;

    // The screen is noted before the key is handed over, so each entry in waits shows what the
    // program displayed when it asked for that key. With no keys left it asks for a shutdown, so
    // that a list that is too short ends the run.
    void waitForInput(Machine& machine) override {
        std::string text;
        for (int k = 0; k < TextColumns; ++k)
            text += static_cast<char>(machine.display.readChar(row * TextColumns + k));
        waits.push_back({text, canvasBytes(machine.display)});
        if (keys.empty()) {
            machine.requestShutdown();
            return;
        }
        machine.putKey(keys.front());
        keys.pop_front();
    }
    // Keys arrive only at a wait, which keeps waits and keys in step.
    void pollInput(Machine&) override {}

    // The first wait whose menu row starts with the text.
    const Wait* waitShowing(std::string_view start) const {
        // The pointer leads into waits and holds until another wait is added, so use it after the
        // run has ended. It is null if no row matches.
        for (const Wait& w : waits)
            if (w.menuRow.starts_with(start)) return &w;
        return nullptr;
    }
};

// Only 'A' and 'B' are given strokes. Each stroke is two end points: the first of 'A' goes from
// (0, 0) to (6, 10).
FontGlyphs testGlyphs() {
    FontGlyphs glyphs;
    glyphs['A' - FirstGlyphChar] = {{0, 0, 6, 10}, {6, 10, 12, 0}, {3, 5, 9, 5}};
    glyphs['B' - FirstGlyphChar] = {{0, 0, 0, 10}, {0, 10, 9, 8}, {9, 8, 0, 5}, {0, 5, 10, 2}, {10, 2, 0, 0}};
    return glyphs;
}

// Encodes the glyphs as a font file and reads them back, so the buffer is filled by the same
// reader that handles font files.
void loadTestFont(Context& ctx) {
    const std::vector<uint8_t> file = encodeFontFile(testGlyphs());
    std::size_t at = 0;
    // The fixed-size span below needs FontBufferBytes bytes behind data(), so the buffer must have
    // its full size first.
    ctx.text.fontBuffer.assign(FontBufferBytes, 0);
    readFontFile(
        [&](std::span<uint8_t> into) {
            // Hands over at most what is left of the file; once that is used up the result is 0.
            const std::size_t n = std::min(into.size(), file.size() - at);
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
            at += n;
            return n;
        },
        std::span<uint8_t, FontBufferBytes>(ctx.text.fontBuffer.data(), FontBufferBytes));
    // readFontFile is given only the buffer, so the flag has to be set here.
    ctx.text.fontLoaded = true;
}

struct Session {
    Rig rig;
    Recorder host;
    explicit Session(bool font = true) {
        if (font) loadTestFont(rig.ctx);
        rig.machine.attachHost(&host);
    }
    Next operator()(std::initializer_list<uint16_t> keys) {
        host.keys.insert(host.keys.end(), keys.begin(), keys.end());
        const Next next = textCommand(rig.ctx);
        // The strip would otherwise be part of the bytes that the tests compare.
        if (stripIsShown(rig.ctx)) restoreMenuStrip(rig.ctx);
        return next;
    }
};

// The Canvas after drawText in Final over the given one.
std::vector<uint8_t> withText(const std::vector<uint8_t>* under, std::string_view text, Point cursor,
                              Point anchor, uint16_t angle = 0, bool stripShown = false) {
    Rig rig;
    // Only whether the pointer is null matters: the bytes behind it are not read and the test
    // pattern is painted instead. Callers must therefore pass a Canvas that holds this pattern.
    if (under) test::paintTestPattern(rig.machine.display);
    loadTestFont(rig.ctx);
    rig.ctx.strip.stripPosition =
        stripShown ? StripPositionKind::BottomShown : StripPositionKind::BottomHidden;
    rig.ctx.text.string = std::string(text);
    rig.ctx.text.angle = tiltTermsOf(angle);
    rig.ctx.input.cursor = cursor;
    rig.ctx.input.anchor = anchor;
    drawText(rig.ctx, LineMode::Final);
    return canvasBytes(rig.machine.display);
}

TEST(TextCommand, InputWithoutAFontSaysSo) {
    Session run(false);
    // Space answers the message and Esc leaves the menu, so the last wait must show the Text menu
    // again.
    EXPECT_EQ(run({'I', key::Space, key::Esc}).to, Next::To::MainLoop);
    const auto* message = run.host.waitShowing("No font loaded.  Press any key...");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(run.host.waits.back().menuRow.substr(0, 26), "Text:  Input  Font  Angle ");
}

TEST(TextCommand, TypedPlacedPreviewedAndConfirmed) {
    Session run;
    const std::vector<uint8_t> blank = canvasBytes(run.rig.machine.display);
    // The first Enter ends the typing, the second accepts the place, and 'C' confirms. For two
    // characters the box is 32 wide, so its anchor is at (360 + 32, 150 - 11).
    run({'I', 'A', 'B', key::Enter, key::Enter, 'C', key::Esc});
    // The first box is 16 n wide and 11 high from the cursor.
    const auto drawn = withText(nullptr, "AB", {360, 150}, {392, 139});
    EXPECT_EQ(canvasBytes(run.rig.machine.display), drawn);
    EXPECT_EQ(run.rig.ctx.text.string, "AB");

    const auto* question = run.host.waitShowing("Text:  Confirm  Abort");
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->canvas, blank) << "the glyphs are previewed while the question is asked";
    EXPECT_NE(question->canvas, drawn) << "by XOR, not yet for good";
    EXPECT_FALSE(run.rig.ctx.input.widthInUse);
}

TEST(TextCommand, AbortLeavesThePictureAndTheTextCanBePlacedAgain) {
    Session run;
    test::paintTestPattern(run.rig.machine.display);
    const auto before = canvasBytes(run.rig.machine.display);
    // The first 'A' is typed text; the one after the two Enters picks Abort. The preview was drawn
    // by XOR and has to be taken off again without a trace.
    run({'I', 'A', key::Enter, key::Enter, 'A', key::Esc, key::Esc});
    EXPECT_EQ(canvasBytes(run.rig.machine.display), before);

    Session again;
    test::paintTestPattern(again.rig.machine.display);
    const auto pattern = canvasBytes(again.rig.machine.display);
    // Esc at the question goes back to placing with the text kept. One step right moves the box to
    // (378, 150), with its anchor at (394, 139).
    again({'I', 'A', key::Enter, key::Enter, key::Esc, key::Right, key::Enter, 'C', key::Esc});
    EXPECT_EQ(canvasBytes(again.rig.machine.display),
              withText(&pattern, "A", {378, 150}, {394, 139}, 0, true));
}

TEST(TextCommand, ConfirmWithTheStripHiddenDrawsUnderIt) {
    Session run;
    // Row 290 lies under the strip, which Space hides during placing. The strip returns for the
    // question, yet the text must still reach rows 279 to 290.
    run.rig.ctx.input.cursor = {100, 290};
    run({'I', 'A', key::Enter, key::Space, key::Enter, 'C', key::Esc});
    const auto* question = run.host.waitShowing("Text:  Confirm  Abort");
    ASSERT_NE(question, nullptr) << "the strip is shown for the question";
    EXPECT_EQ(canvasBytes(run.rig.machine.display), withText(nullptr, "A", {100, 290}, {116, 279}));
}

TEST(TextCommand, TheAngleKeysAndTheBoxWhilePlacing) {
    Session run;
    run.rig.ctx.lines.width = 3;
    run({'I', 'A', key::Enter, key::AngleUp, key::AngleUp, key::AngleUp, key::Insert, key::Left, key::Down,
         key::Enter, 'C', key::Esc});
    // Three presses of 3 degrees each. The angle used by conics is separate and must not move with
    // it.
    EXPECT_EQ(run.rig.ctx.text.angle.angle, 9);
    EXPECT_EQ(run.rig.ctx.conics.tiltAngle.angle, 0);
    const auto* placing = run.host.waitShowing("Text: lower left start point");
    ASSERT_NE(placing, nullptr);
    EXPECT_EQ(placing->menuRow.substr(44, 4), "Wide");
    // With the anchor fixed the cursor moved left and down: the box grew to
    // 34 across and 21 up, turned by 9 degrees.
    Rig reference;
    loadTestFont(reference.ctx);
    reference.ctx.strip.stripPosition = StripPositionKind::BottomShown;
    reference.ctx.text.string = "A";
    reference.ctx.text.angle = tiltTermsOf(9);
    reference.ctx.input.cursor = {342, 160};
    reference.ctx.input.anchor = {376, 139};
    reference.ctx.lines.width = 3;
    drawText(reference.ctx, LineMode::Final);
    EXPECT_EQ(canvasBytes(run.rig.machine.display), canvasBytes(reference.machine.display));
}

TEST(TextCommand, AngleEntryWrapsAndEscKeepsTheAngle) {
    struct Case {
        uint16_t before;
        std::initializer_list<uint16_t> keys;
        uint16_t after;
    };
    // A step is 3 degrees and wraps at 360, so one step down from 0 gives 357 and one up from 357
    // gives 0. Esc drops the steps made: 30 stays 30, although 36 was on the way.
    const Case cases[] = {
        {0, {'A', key::Down, key::Enter, key::Esc}, 357},
        {357, {'A', key::Up, key::Enter, key::Esc}, 0},
        {30, {'A', key::Up, key::Up, key::Enter, key::Esc}, 36},
        {30, {'A', key::Up, key::Up, key::Esc, key::Esc}, 30},
        // Back on Angle: Enter opens the entry again.
        {0, {'A', key::Up, key::Enter, key::Enter, key::Up, key::Enter, key::Esc}, 6},
    };
    for (const Case& c : cases) {
        Session run;
        run.rig.ctx.text.angle = tiltTermsOf(c.before);
        run(c.keys);
        const TiltTerms want = tiltTermsOf(c.after);
        EXPECT_EQ(run.rig.ctx.text.angle.angle, want.angle) << c.before;
        // The sine must follow the angle; a new number with old terms would draw the text at the
        // former tilt.
        EXPECT_EQ(run.rig.ctx.text.angle.sine9, want.sine9) << c.before;
        EXPECT_NE(run.host.waitShowing("Text angle: "), nullptr);
    }
}

TEST(TextCommand, EveryTextConfirmedIsOneUndoStep) {
    Session run;
    test::paintTestPattern(run.rig.machine.display);
    const auto picture = canvasBytes(run.rig.machine.display);
    run.rig.ctx.undo.state = UndoStateKind::On;
    for (auto& block : run.rig.ctx.undo.buffer) block.assign(RowBytes + CanvasBytes, 0);
    // Two texts confirmed, then F1 while placing a third.
    run({'I', 'A', key::Enter, key::Enter, 'C', 'I', 'B', key::Enter, key::Down, key::Enter, 'C', 'I', 'A',
         key::Enter, key::F1, key::Esc, key::Esc});
    EXPECT_TRUE(std::any_of(run.host.waits.begin(), run.host.waits.end(),
                            [&](const auto& w) { return w.canvas != picture; }));
    EXPECT_EQ(canvasBytes(run.rig.machine.display), picture);
}

TEST(TextCommand, AnotherCommandWhilePlacingStartsIt) {
    Session run;
    // After Enter the typing is over, so 'L' is a command key and not a letter of the text.
    // Whatever was shown for placing must be gone from all three planes.
    const Next next = run({'I', 'A', key::Enter, 'L'});
    EXPECT_EQ(next.to, Next::To::Dispatch);
    EXPECT_EQ(next.chosenIndex, CommandIndex::Lines);
    EXPECT_EQ(canvasBytes(run.rig.machine.display), std::vector<uint8_t>(3 * CanvasBytes, 0));
}

} // namespace
} // namespace miravelt
