#include "hosts/browser/page_keys.h"

#include "hosts/window/key_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

namespace miravelt {
namespace {

// Where each of the window's keys sits on the page's keyboard.
const std::map<SDL_Keycode, std::string_view> PageCodeOfWindowKey = {
    {SDLK_RIGHT, "ArrowRight"},
    {SDLK_LEFT, "ArrowLeft"},
    {SDLK_UP, "ArrowUp"},
    {SDLK_DOWN, "ArrowDown"},
    {SDLK_KP_6, "Numpad6"},
    {SDLK_KP_4, "Numpad4"},
    {SDLK_KP_8, "Numpad8"},
    {SDLK_KP_2, "Numpad2"},
    {SDLK_HOME, "Home"},
    {SDLK_KP_7, "Numpad7"},
    {SDLK_INSERT, "Insert"},
    {SDLK_KP_0, "Numpad0"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_RETURN, "Enter"},
    {SDLK_KP_ENTER, "NumpadEnter"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_F1, "F1"},
    {SDLK_SPACE, "Space"},
};

PageKeyMods pageModsOf(KeyMods mods) {
    return mods == KeyMods::Alt     ? PageKeyMods::Alt
           : mods == KeyMods::Shift ? PageKeyMods::Shift
                                    : PageKeyMods::None;
}

// The page and the window are one keyboard: every mapping of the window's
// table is the page's for the same key, and the page has no other.
TEST(PageKeys, TheSameMapAsTheWindow) {
    ASSERT_EQ(PageKeyMap.size(), KeyMap.size());
    for (const KeyMapping& window : KeyMap) {
        const auto code = PageCodeOfWindowKey.find(window.key);
        ASSERT_NE(code, PageCodeOfWindowKey.end()) << "window key " << window.key;
        EXPECT_EQ(findPageKeyMapping(code->second, pageModsOf(window.mods)), window.code) << code->second;
    }
}

TEST(PageKeys, ModifiersCharactersAndWhatHasNoCode) {
    struct Case {
        std::string_view code, key;
        bool shift, alt, ctrl;
        std::optional<uint16_t> tipc;
    };
    const Case cases[] = {
        {"ArrowRight", "ArrowRight", true, true, false, 0x4E00}, // Alt outranks Shift
        {"Home", "Home", false, true, false, 0x4700},            // no Alt code: the plain one
        {"Numpad6", "6", false, false, false, 0x4D00},           // the keypad's arrow with Num Lock on
        {"KeyL", "l", false, false, false, 'l'},
        {"KeyL", "L", true, false, false, 'L'},
        {"Digit1", "!", true, false, false, '!'},
        {"KeyQ", "q", false, false, true, std::nullopt},         // Ctrl: the browser's
        {"KeyE", "\xC3\xA9", false, false, false, std::nullopt}, // beyond ASCII
        {"F5", "F5", false, false, false, std::nullopt},
        {"ShiftLeft", "Shift", true, false, false, std::nullopt},
        {"Backquote", "`", false, false, false, '`'},
        {"Tab", "Tab", false, false, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageKeyCode(c.code, c.key, c.shift, c.alt, c.ctrl), c.tipc) << c.code << " " << c.key;
}

// The page's steps through the picture's history are the window's: the same
// letters with the same Shift, and nothing with Alt or without Ctrl.
TEST(PageKeys, TheHistoryKeysOfTheWindow) {
    ASSERT_EQ(PageHistoryKeys.size(), HistoryKeyMap.size());
    for (const HistoryKeyMapping& window : HistoryKeyMap) {
        const std::string lower(1, static_cast<char>(window.key)),
            upper(1, static_cast<char>(window.key - 'a' + 'A'));
        const uint16_t mods = KMOD_LCTRL | (window.shift ? KMOD_LSHIFT : 0);
        ASSERT_EQ(historyKeyStep(window.key, mods), window.step);
        for (const std::string& key : {lower, upper}) {
            EXPECT_EQ(pageHistoryStep(key, window.shift, false, true, false), window.step) << key;
            EXPECT_EQ(pageHistoryStep(key, window.shift, true, true, false), std::nullopt)
                << "Ctrl+Alt+" << key;
            EXPECT_EQ(pageHistoryStep(key, window.shift, false, true, true), std::nullopt)
                << "Ctrl+Meta+" << key;
            EXPECT_EQ(pageHistoryStep(key, window.shift, false, false, false), std::nullopt) << key;
        }
    }
    EXPECT_EQ(pageHistoryStep("x", false, false, true, false), std::nullopt);
    EXPECT_EQ(pageHistoryStep("Control", false, false, true, false), std::nullopt);
}

} // namespace
} // namespace miravelt
