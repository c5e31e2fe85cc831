/*
 * Checks how SDL keys, modifiers and text bytes are sorted into TIPC key codes, text codes and
 * history steps. Each of the three lookups returns an optional, and an empty one means the input
 * is not its concern. The tests also hold the lookups apart, so that a history shortcut does not
 * produce a program key as well.
 */
#include "hosts/window/key_map.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace miravelt {
namespace {

constexpr uint16_t NoMods = KMOD_NONE;
constexpr uint16_t Shift = KMOD_LSHIFT;
constexpr uint16_t Alt = KMOD_LALT;
constexpr uint16_t NumLock = KMOD_NUM;

TEST(KeyMap, KeysGiveTheirTipcCodes) {
    struct Case {
        SDL_Keycode key;
        uint16_t mods;
        uint16_t code;
    };
    // Keys without a character carry their code in the high byte with a zero low byte; Enter, Esc,
    // Backspace and Space carry their ASCII value in the low byte. The right-hand Shift and Alt
    // appear in some rows because either side must work.
    const Case cases[] = {
        {SDLK_RIGHT, NoMods, 0x4D00},    {SDLK_LEFT, NoMods, 0x4B00},     {SDLK_UP, NoMods, 0x4800},
        {SDLK_DOWN, NoMods, 0x5000},     {SDLK_RIGHT, Shift, 0x8A00},     {SDLK_LEFT, KMOD_RSHIFT, 0x8B00},
        {SDLK_UP, Shift, 0x8800},        {SDLK_DOWN, Shift, 0x8900},      {SDLK_RIGHT, Alt, 0x4E00},
        {SDLK_LEFT, KMOD_RALT, 0x4C00},  {SDLK_UP, Alt, 0x4900},          {SDLK_DOWN, Alt, 0x5100},
        {SDLK_HOME, NoMods, 0x4700},     {SDLK_INSERT, NoMods, 0x5200},   {SDLK_F1, NoMods, 0x3B00},
        {SDLK_PAGEUP, NoMods, 0x8400},   {SDLK_PAGEDOWN, NoMods, 0x7600}, {SDLK_RETURN, NoMods, 0x000D},
        {SDLK_KP_ENTER, NoMods, 0x000D}, {SDLK_ESCAPE, NoMods, 0x001B},   {SDLK_BACKSPACE, NoMods, 0x0008},
        {SDLK_SPACE, NoMods, 0x0020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_Keycode(c.key) << " mods " << c.mods);
        EXPECT_EQ(tipcKeyCode(c.key, c.mods), c.code);
    }
}

TEST(KeyMap, KeypadActsLikeTheGreyKeysWithOrWithoutNumLock) {
    const std::pair<SDL_Keycode, SDL_Keycode> twins[] = {
        {SDLK_KP_6, SDLK_RIGHT}, {SDLK_KP_4, SDLK_LEFT}, {SDLK_KP_8, SDLK_UP},
        {SDLK_KP_2, SDLK_DOWN},  {SDLK_KP_7, SDLK_HOME}, {SDLK_KP_0, SDLK_INSERT},
    };
    // Num Lock must change nothing: keypad 6 stays Right, 0x4D00, and does not turn into a digit.
    // With Shift or Alt the keypad follows the grey key's shifted codes as well.
    const uint16_t modSets[] = {
        NoMods, NumLock, Shift, uint16_t(Shift | NumLock), Alt, uint16_t(Alt | NumLock)};
    for (auto [keypad, grey] : twins) {
        for (uint16_t mods : modSets) {
            SCOPED_TRACE(testing::Message() << keypad << " mods " << mods);
            // Needed before the comparison, since two empty optionals are equal and an unmapped
            // pair would pass.
            EXPECT_TRUE(tipcKeyCode(keypad, mods).has_value());
            EXPECT_EQ(tipcKeyCode(keypad, mods), tipcKeyCode(grey, mods));
        }
    }
}

TEST(KeyMap, ModifiersWithoutACodeOfTheirOwnGiveThePlainCode) {
    struct Case {
        SDL_Keycode key;
        uint16_t mods;
        uint16_t code;
    };
    // A modifier the key has no code for is ignored rather than making the lookup fail. With Shift
    // and Alt together, Right gives Alt's 0x4E00 and not Shift's 0x8A00.
    const Case cases[] = {
        {SDLK_HOME, Shift, 0x4700},       {SDLK_RETURN, Alt, 0x000D},
        {SDLK_RIGHT, KMOD_LCTRL, 0x4D00}, {SDLK_RIGHT, uint16_t(Shift | Alt), 0x4E00}, // Alt outranks Shift
        {SDLK_ESCAPE, KMOD_CAPS, 0x001B}, {SDLK_UP, uint16_t(Shift | KMOD_CAPS), 0x8800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " mods " << c.mods);
        EXPECT_EQ(tipcKeyCode(c.key, c.mods), c.code);
    }
}

TEST(KeyMap, HostKeysAndPrintableKeysGiveNoKeyCode) {
    // F11 and F12 belong to the window; letters come as text.
    const SDL_Keycode keys[] = {SDLK_F11, SDLK_F12,   SDLK_F2,   SDLK_a,
                                SDLK_1,   SDLK_LCTRL, SDLK_LALT, SDLK_KP_5};
    for (SDL_Keycode key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(tipcKeyCode(key, NoMods).has_value());
    }
}

TEST(KeyMap, EveryKeyAndModifierPairIsMappedOnce) {
    std::set<std::pair<SDL_Keycode, KeyMods>> seen;
    // insert reports false for a pair already seen. The same key may recur with other modifiers,
    // but a repeated pair would leave its code to the order of the lookup.
    for (const KeyMapping& m : KeyMap) EXPECT_TRUE(seen.insert({m.key, m.mods}).second) << m.key;
}

TEST(KeyMap, TextGivesPrintableAsciiOnly) {
    struct Case {
        char byte;
        std::optional<uint16_t> code;
    };
    // Space and ~ are the two ends of the accepted range, 0x20 to 0x7E. The last two bytes are the
    // UTF-8 form of one accented letter: neither half may pass as a character. Where char is
    // signed they are negative, so a plain comparison with 0x7E would not stop them.
    const Case cases[] = {
        {'a', 0x61}, {'A', 0x41}, {' ', 0x20}, {'~', 0x7E},      {'!', 0x21},
        {'\r', {}},  {'\t', {}},  {0x7F, {}},  {char(0xC3), {}}, {char(0xA9), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.byte)));
        EXPECT_EQ(tipcTextCode(c.byte), c.code);
    }
}

// The history's keys belong to the window: with Ctrl a letter has no TIPC code,
// and with Alt too Ctrl belongs to the pointer grab.
TEST(KeyMap, CtrlZAndCtrlYStepThroughTheHistory) {
    constexpr uint16_t Ctrl = KMOD_LCTRL;
    struct Case {
        SDL_Keycode key;
        uint16_t mods;
        std::optional<HistoryStep> step;
    };
    // Shift turns Ctrl+Z from Back to Forward but leaves Ctrl+Y as it is. Lock keys are ignored,
    // while Alt or the GUI key cancels the shortcut.
    const Case cases[] = {
        {SDLK_z, Ctrl, HistoryStep::Back},
        {SDLK_z, KMOD_RCTRL, HistoryStep::Back},
        {SDLK_z, uint16_t(Ctrl | NumLock), HistoryStep::Back},
        {SDLK_z, uint16_t(Ctrl | Shift), HistoryStep::Forward},
        {SDLK_y, Ctrl, HistoryStep::Forward},
        {SDLK_y, uint16_t(Ctrl | KMOD_RSHIFT), HistoryStep::Forward},
        {SDLK_z, NoMods, std::nullopt},
        {SDLK_z, Shift, std::nullopt},
        {SDLK_z, uint16_t(Ctrl | Alt), std::nullopt},
        {SDLK_z, uint16_t(Ctrl | KMOD_LGUI), std::nullopt},
        {SDLK_x, Ctrl, std::nullopt},
        {SDLK_F1, Ctrl, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " mods " << c.mods);
        EXPECT_EQ(historyKeyStep(c.key, c.mods), c.step);
        // None of them is a TIPC key of its own.
        if (c.step) {
            EXPECT_FALSE(tipcKeyCode(c.key, c.mods).has_value());
            // Ctrl with a letter can arrive as the letter's low five bits: z, 0x7A, becomes 0x1A.
            // That lies below 0x20, so the text lookup must refuse it.
            EXPECT_FALSE(tipcTextCode(static_cast<char>(c.key & 0x1F)).has_value())
                << "Ctrl's control character";
        }
    }
}

} // namespace
} // namespace miravelt
