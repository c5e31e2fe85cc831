/*
 * Checks the menu row's text and input: menu records, the item chooser, the number prompt and
 * messages. Keys and mouse packets are queued first and read when the function under test is
 * called, so they must be in place before the call. The chooser takes its start from
 * ctx.menu.currentItem and leaves its answer there, counted from 1, with 0 for Esc. Sideways mouse
 * motion is carried in the context from packet to packet until it makes a step.
 */
#include "core/keys.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace miravelt {
namespace {

using test::Rig;

// Columns count from the start of the title: "System:" fills 0 to 6 and two spaces follow, so
// Coordinates starts at 9; its 11 letters and two more spaces put Keyboard at 22.
constexpr MenuItem SystemItems[] = {{9, 'C'}, {22, 'K'}, {32, 'M'}, {39, 'U'}};
constexpr MenuLine SystemMenu{"System:", "  Coordinates  Keyboard  Mouse  Undo", SystemItems};
static_assert(menuLineIsConsistent(SystemMenu));

TEST(MenuLineRecord, ConsistencyCheckCatchesBadColumnsAndKeys) {
    // Column 21 holds the space before Keyboard, so the key letter K is not found there.
    constexpr MenuItem wrongColumn[] = {{9, 'C'}, {21, 'K'}, {32, 'M'}, {39, 'U'}};
    constexpr MenuItem wrongKey[] = {{9, 'C'}, {22, 'X'}, {32, 'M'}, {39, 'U'}};
    // Undo is left without an item, which must count as an error too.
    constexpr MenuItem tooFew[] = {{9, 'C'}, {22, 'K'}, {32, 'M'}};
    EXPECT_FALSE(menuLineIsConsistent({"System:", "  Coordinates  Keyboard  Mouse  Undo", wrongColumn}));
    EXPECT_FALSE(menuLineIsConsistent({"System:", "  Coordinates  Keyboard  Mouse  Undo", wrongKey}));
    EXPECT_FALSE(menuLineIsConsistent({"System:", "  Coordinates  Keyboard  Mouse  Undo", tooFew}));
}

struct ChooseCase {
    uint16_t start;
    std::vector<uint16_t> keys;
    uint16_t result;
};

TEST(ChooseMenuItem, StepsChoosesAndEscapes) {
    const ChooseCase cases[] = {
        {4, {key::Right, key::Enter}, 4},
        {1, {key::Left, key::Enter}, 1},
        {1, {key::Right, key::Right, key::Enter}, 3},
        {2, {'m'}, 3},      // a key chooses at once, without Enter
        {4, {'x', 'C'}, 1}, // other keys are ignored
        {2, {key::Esc}, 0},
    };
    for (const auto& c : cases) {
        Rig rig;
        saveMenuStrip(rig.ctx);
        showMenuLine(rig.ctx, SystemMenu);
        for (uint16_t k : c.keys) rig.keys({k});
        rig.ctx.menu.currentItem = c.start;
        chooseMenuItem(rig.ctx, SystemItems);
        EXPECT_EQ(rig.ctx.menu.currentItem, c.result);
    }
}

TEST(ChooseMenuItem, HighlightIsTakenAwayAfterwards) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    showMenuLine(rig.ctx, SystemMenu);
    EXPECT_EQ(rig.menuRowText().substr(0, 43), "System:  Coordinates  Keyboard  Mouse  Undo");
    // Row 24 starts at cell 24 * 80 = 1920; the title and the items have different attributes.
    EXPECT_EQ(rig.machine.display.readAttribute(24 * 80), 0x0F);
    EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + 9), 0x0D);
    EXPECT_EQ(rig.machine.display.attributeLatch(), 0x0D);
    rig.keys({key::Enter});
    chooseMenuItem(rig.ctx, SystemItems);
    for (int col = 9; col < 43; ++col) EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + col), 0x0D);
}

TEST(ChooseMenuItem, MouseMotionAccumulatesToAStep) {
    Rig rig;
    rig.installMouseOnPort1();
    saveMenuStrip(rig.ctx);
    showMenuLine(rig.ctx, SystemMenu);
    rig.ctx.menu.currentItem = 1;
    rig.mouse({0x87, 12, 0, 0, 0});
    rig.mouse({0x87, 9, 0, 0, 0});
    // The first two packets sum to 21, one step, and the 1 left over is dropped: were it kept, 1 +
    // 19 = 20 would make a second step to item 3.
    rig.mouse({0x87, 19, 0, 0, 0}); // 19 alone: no step
    rig.mouse({0x87, 0, 0, 0, 0, 0x85, 0, 0, 0, 0});
    chooseMenuItem(rig.ctx, SystemItems);
    EXPECT_EQ(rig.ctx.menu.currentItem, 2);
    EXPECT_EQ(rig.ctx.menu.mouseAccumulator, 19);
}

// A step takes 20 counts either way, summed over packets; 19 is not yet a step.
TEST(ReadMenuInput, MouseStepsAtExactlyTwentyCountsEitherWay) {
    struct Case {
        std::vector<int8_t> motions; // one packet each
        uint16_t last;               // what the last packet gives
    };
    const Case cases[] = {
        {{20}, key::Right}, {{19}, 0},  {{10, 10}, key::Right},  {{19, 1}, key::Right},
        {{-20}, key::Left}, {{-19}, 0}, {{-10, -10}, key::Left}, {{-19, -1}, key::Left},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.installMouseOnPort1();
        // This start value is neither 0 nor a key the cases expect, so a matching result has to
        // come from readMenuInput().
        uint16_t got = 0xFFFF;
        for (int8_t m : c.motions) {
            // Motion goes into the packet as a two's complement byte: -20 becomes 236.
            rig.mouse({0x87, static_cast<uint8_t>(m), 0, 0, 0});
            got = readMenuInput(rig.ctx);
        }
        EXPECT_EQ(got, c.last) << static_cast<int>(c.motions.front()) << " in " << c.motions.size();
    }
}

TEST(ChooseMenuItem, AHeldLeftButtonGivesOneEsc) {
    Rig rig;
    rig.installMouseOnPort1();
    saveMenuStrip(rig.ctx);
    showMenuLine(rig.ctx, SystemMenu);
    rig.ctx.menu.currentItem = 1;
    rig.mouse({0x83, 0, 0, 0, 0});
    chooseMenuItem(rig.ctx, SystemItems);
    EXPECT_EQ(rig.ctx.menu.currentItem, 0);
    rig.ctx.menu.currentItem = 1;
    rig.mouse({0x83, 0, 0, 0, 0});
    rig.keys({});
    // The held button gives no second Esc, and 30 counts make one step, from item 1 to 2; another
    // Esc would have left 0.
    rig.mouse({0x83, 30, 0, 0, 0}); // still held, moving right
    rig.mouse({0x87, 0, 0, 0, 0, 0x85, 0, 0, 0, 0});
    chooseMenuItem(rig.ctx, SystemItems);
    EXPECT_EQ(rig.ctx.menu.currentItem, 2);
}

struct NumberCase {
    NumberPrompt prompt;
    uint16_t start;
    std::vector<uint16_t> keys;
    bool accepted;
    uint16_t result;
    std::string_view shown;
};

// After the prompt text come the digits shown, the lowest and highest value, the step, and whether
// the value wraps at its ends.
constexpr NumberPrompt GridSpacing{"X-spacing: ", 2, 1, 99, 1, false};
constexpr NumberPrompt Tilt{"Tilt angle: ", 3, 0, 357, 3, true};

TEST(ReadNumber, StepsStopsWrapsAndShowsLeadingZeros) {
    const NumberCase cases[] = {
        {GridSpacing, 1, {key::Down, key::Enter}, true, 1, "X-spacing: 01"},
        {GridSpacing, 99, {key::Up, key::Enter}, true, 99, "X-spacing: 99"},
        {GridSpacing, 6, {key::Up, key::Enter}, true, 7, "X-spacing: 07"},
        {Tilt, 0, {key::Down, key::Enter}, true, 357, "Tilt angle: 357"},
        {Tilt, 357, {key::Up, key::Enter}, true, 0, "Tilt angle: 000"},
        {Tilt, 30, {key::Up, '5', key::Esc}, false, 30, "Tilt angle: 033"},
    };
    for (const auto& c : cases) {
        Rig rig;
        saveMenuStrip(rig.ctx);
        for (uint16_t k : c.keys) rig.keys({k});
        // readNumber() changes the caller's value on acceptance: in the last case 33 is on the
        // screen, but after Esc the value is still 30.
        uint16_t value = c.start;
        EXPECT_EQ(readNumber(rig.ctx, c.prompt, value), c.accepted);
        EXPECT_EQ(value, c.result);
        EXPECT_EQ(rig.menuRowText().substr(0, c.shown.size()), c.shown);
        EXPECT_EQ(rig.machine.display.readAttribute(24 * 80), 0x0C);
        EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + static_cast<int>(c.prompt.prompt.size())),
                  0x0F);
    }
}

TEST(ReadNumber, MouseStepsAndButtonsClearTheirLatch) {
    Rig rig;
    rig.installMouseOnPort1();
    saveMenuStrip(rig.ctx);
    // The value goes 10, 11, 10, 11: a vertical 0xFF is -1, and the two 5s of the third packet
    // count as one step.
    uint16_t value = 10;
    rig.mouse({0x87, 0, 1, 0, 0});    // up
    rig.mouse({0x83, 0, 0, 0, 0xFF}); // down and left button: the step only
    rig.mouse({0x87, 0, 5, 0, 5});    // one step whatever its size
    rig.mouse({0x85, 0, 0, 0, 0});    // Enter
    EXPECT_TRUE(readNumber(rig.ctx, GridSpacing, value));
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(rig.ctx.mouse.enterLatch);
}

TEST(ShowMessage, WaitsOnlyForPressAnyKey) {
    Rig rig;
    saveMenuStrip(rig.ctx);
    rig.keys({'a'});
    // The same queued key serves both calls: the first message leaves it there, and the second,
    // which ends in "Press any key...", takes it.
    showMessage(rig.ctx, "Out of bounds");
    EXPECT_EQ(rig.machine.keyboardBuffer().size(), 1u);
    showMessage(rig.ctx, "Port not installed.  Press any key...");
    EXPECT_TRUE(rig.machine.keyboardBuffer().empty());
    EXPECT_EQ(rig.menuRowText().substr(0, 37), "Port not installed.  Press any key...");
    EXPECT_EQ(rig.machine.display.readAttribute(24 * 80), 0x0E);
}

} // namespace
} // namespace miravelt
