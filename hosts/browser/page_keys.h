#pragma once
// The browser's keys as TIPC key codes, the same keys as the window's: keys
// without a printable character by KeyboardEvent.code (where the key sits,
// whatever the layout), printable characters by KeyboardEvent.key (what the
// layout types, shifted or not). The keypad's arrows, Home and Insert act as
// the grey keys whether Num Lock is on or not.

#include "app/picture_history.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace miravelt {

// Which modifiers a mapping wants. Alt outranks Shift; Ctrl is not looked at.
enum class PageKeyMods : uint8_t { None, Shift, Alt };

struct PageKeyMapping {
    std::string_view code; // KeyboardEvent.code
    PageKeyMods mods;
    uint16_t tipc;
};

// clang-format off
inline constexpr auto PageKeyMap = std::to_array<PageKeyMapping>({
    {"ArrowRight", PageKeyMods::None, 0x4D00}, {"ArrowRight", PageKeyMods::Shift, 0x8A00}, {"ArrowRight", PageKeyMods::Alt, 0x4E00},
    {"Numpad6",    PageKeyMods::None, 0x4D00}, {"Numpad6",    PageKeyMods::Shift, 0x8A00}, {"Numpad6",    PageKeyMods::Alt, 0x4E00},
    {"ArrowLeft",  PageKeyMods::None, 0x4B00}, {"ArrowLeft",  PageKeyMods::Shift, 0x8B00}, {"ArrowLeft",  PageKeyMods::Alt, 0x4C00},
    {"Numpad4",    PageKeyMods::None, 0x4B00}, {"Numpad4",    PageKeyMods::Shift, 0x8B00}, {"Numpad4",    PageKeyMods::Alt, 0x4C00},
    {"ArrowUp",    PageKeyMods::None, 0x4800}, {"ArrowUp",    PageKeyMods::Shift, 0x8800}, {"ArrowUp",    PageKeyMods::Alt, 0x4900},
    {"Numpad8",    PageKeyMods::None, 0x4800}, {"Numpad8",    PageKeyMods::Shift, 0x8800}, {"Numpad8",    PageKeyMods::Alt, 0x4900},
    {"ArrowDown",  PageKeyMods::None, 0x5000}, {"ArrowDown",  PageKeyMods::Shift, 0x8900}, {"ArrowDown",  PageKeyMods::Alt, 0x5100},
    {"Numpad2",    PageKeyMods::None, 0x5000}, {"Numpad2",    PageKeyMods::Shift, 0x8900}, {"Numpad2",    PageKeyMods::Alt, 0x5100},
    {"Home",       PageKeyMods::None, 0x4700}, {"Numpad7",    PageKeyMods::None, 0x4700},
    {"Insert",     PageKeyMods::None, 0x5200}, {"Numpad0",    PageKeyMods::None, 0x5200},
    {"PageUp",     PageKeyMods::None, 0x8400}, {"PageDown",   PageKeyMods::None, 0x7600},
    {"Enter",      PageKeyMods::None, 0x000D}, {"NumpadEnter", PageKeyMods::None, 0x000D},
    {"Escape",     PageKeyMods::None, 0x001B}, {"Backspace",  PageKeyMods::None, 0x0008},
    {"F1",         PageKeyMods::None, 0x3B00}, {"Space",      PageKeyMods::None, 0x0020},
});
// clang-format on

constexpr std::optional<uint16_t> findPageKeyMapping(std::string_view code, PageKeyMods mods) {
    for (const PageKeyMapping& m : PageKeyMap)
        if (m.code == code && m.mods == mods) return m.tipc;
    return std::nullopt;
}

// The TIPC code of a key press: its own code for the held modifiers, else its
// plain code; else the printable ASCII character it types (with Ctrl held
// nothing, as the browser's shortcuts have those); else none.
constexpr std::optional<uint16_t> pageKeyCode(std::string_view code, std::string_view key, bool shift,
                                              bool alt, bool ctrl) {
    const PageKeyMods mods = alt ? PageKeyMods::Alt : shift ? PageKeyMods::Shift : PageKeyMods::None;
    if (auto tipc = findPageKeyMapping(code, mods)) return tipc;
    if (auto tipc = findPageKeyMapping(code, PageKeyMods::None)) return tipc;
    if (ctrl || key.size() != 1) return std::nullopt;
    const auto c = static_cast<unsigned char>(key[0]);
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    return c;
}

// Keys the page takes for itself, as the window does: steps through the
// picture's history, Ctrl with a letter the layout types (KeyboardEvent.key,
// in either case). The TIPC keyboard gives no code for a letter with Ctrl.
struct PageHistoryKey {
    char letter;
    bool shift;
    HistoryStep step;
};
// clang-format off
inline constexpr auto PageHistoryKeys = std::to_array<PageHistoryKey>({
    {'z', false, HistoryStep::Back},    // Ctrl+Z
    {'z', true,  HistoryStep::Forward}, // Ctrl+Shift+Z
    {'y', false, HistoryStep::Forward}, // Ctrl+Y
    {'y', true,  HistoryStep::Forward}, // Ctrl+Shift+Y
});
// clang-format on

// The step of a key press with Ctrl and no Alt or Meta, or none.
constexpr std::optional<HistoryStep> pageHistoryStep(std::string_view key, bool shift, bool alt, bool ctrl,
                                                     bool meta) {
    if (!ctrl || alt || meta || key.size() != 1) return std::nullopt;
    const char letter = key[0] >= 'A' && key[0] <= 'Z' ? static_cast<char>(key[0] - 'A' + 'a') : key[0];
    for (const PageHistoryKey& k : PageHistoryKeys)
        if (k.letter == letter && k.shift == shift) return k.step;
    return std::nullopt;
}

} // namespace miravelt
