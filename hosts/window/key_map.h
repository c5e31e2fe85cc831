#pragma once
// Host keys as TIPC key codes. Keys without a printable character come from
// key presses; printable characters come from text input, so that shifted
// characters and keyboard layouts work. Only SDL's key constants are used, so
// the tests can check the map without linking SDL.

#include "app/picture_history.h"

#include <SDL2/SDL_keycode.h>

#include <array>
#include <cstdint>
#include <optional>

namespace miravelt {

// Which modifiers a mapping wants. Alt outranks Shift; Ctrl is not looked at.
enum class KeyMods : uint8_t { None, Shift, Alt };

struct KeyMapping {
    SDL_Keycode key;
    KeyMods mods;
    uint16_t code;
};

// The keypad's arrows, Home and Insert act like the grey keys whether Num Lock
// is on or not.
// clang-format off
inline constexpr auto KeyMap = std::to_array<KeyMapping>({
    {SDLK_RIGHT, KeyMods::None, 0x4D00}, {SDLK_RIGHT, KeyMods::Shift, 0x8A00}, {SDLK_RIGHT, KeyMods::Alt, 0x4E00},
    {SDLK_KP_6,  KeyMods::None, 0x4D00}, {SDLK_KP_6,  KeyMods::Shift, 0x8A00}, {SDLK_KP_6,  KeyMods::Alt, 0x4E00},
    {SDLK_LEFT,  KeyMods::None, 0x4B00}, {SDLK_LEFT,  KeyMods::Shift, 0x8B00}, {SDLK_LEFT,  KeyMods::Alt, 0x4C00},
    {SDLK_KP_4,  KeyMods::None, 0x4B00}, {SDLK_KP_4,  KeyMods::Shift, 0x8B00}, {SDLK_KP_4,  KeyMods::Alt, 0x4C00},
    {SDLK_UP,    KeyMods::None, 0x4800}, {SDLK_UP,    KeyMods::Shift, 0x8800}, {SDLK_UP,    KeyMods::Alt, 0x4900},
    {SDLK_KP_8,  KeyMods::None, 0x4800}, {SDLK_KP_8,  KeyMods::Shift, 0x8800}, {SDLK_KP_8,  KeyMods::Alt, 0x4900},
    {SDLK_DOWN,  KeyMods::None, 0x5000}, {SDLK_DOWN,  KeyMods::Shift, 0x8900}, {SDLK_DOWN,  KeyMods::Alt, 0x5100},
    {SDLK_KP_2,  KeyMods::None, 0x5000}, {SDLK_KP_2,  KeyMods::Shift, 0x8900}, {SDLK_KP_2,  KeyMods::Alt, 0x5100},
    {SDLK_HOME,      KeyMods::None, 0x4700}, {SDLK_KP_7,     KeyMods::None, 0x4700},
    {SDLK_INSERT,    KeyMods::None, 0x5200}, {SDLK_KP_0,     KeyMods::None, 0x5200},
    {SDLK_PAGEUP,    KeyMods::None, 0x8400}, {SDLK_PAGEDOWN, KeyMods::None, 0x7600},
    {SDLK_RETURN,    KeyMods::None, 0x000D}, {SDLK_KP_ENTER, KeyMods::None, 0x000D},
    {SDLK_ESCAPE,    KeyMods::None, 0x001B}, {SDLK_BACKSPACE, KeyMods::None, 0x0008},
    {SDLK_F1,        KeyMods::None, 0x3B00}, {SDLK_SPACE,    KeyMods::None, 0x0020},
});
// clang-format on

constexpr KeyMods heldKeyMods(uint16_t modifiers) {
    if (modifiers & KMOD_ALT) return KeyMods::Alt;
    if (modifiers & KMOD_SHIFT) return KeyMods::Shift;
    return KeyMods::None;
}

constexpr std::optional<uint16_t> findKeyMapping(SDL_Keycode key, KeyMods mods) {
    for (const KeyMapping& m : KeyMap)
        if (m.key == key && m.mods == mods) return m.code;
    return std::nullopt;
}

// The TIPC code for a key pressed with SDL's modifier bits, if the key has one.
// A key without its own code for the held modifiers gives its plain code.
constexpr std::optional<uint16_t> tipcKeyCode(SDL_Keycode key, uint16_t modifiers) {
    if (auto code = findKeyMapping(key, heldKeyMods(modifiers))) return code;
    return findKeyMapping(key, KeyMods::None);
}

// The TIPC code for one byte of typed text: printable ASCII characters are
// their own codes; control characters and the bytes of other characters have none.
constexpr std::optional<uint16_t> tipcTextCode(char textByte) {
    const auto c = static_cast<unsigned char>(textByte);
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    return c;
}

// Keys the window takes for itself before the machine sees them: steps
// through the picture's history. The TIPC keyboard gives the program no code
// for a letter with Ctrl; with Alt as well, Ctrl belongs to the pointer grab.
struct HistoryKeyMapping {
    SDL_Keycode key;
    bool shift;
    HistoryStep step;
};
// clang-format off
inline constexpr auto HistoryKeyMap = std::to_array<HistoryKeyMapping>({
    {SDLK_z, false, HistoryStep::Back},    // Ctrl+Z
    {SDLK_z, true,  HistoryStep::Forward}, // Ctrl+Shift+Z
    {SDLK_y, false, HistoryStep::Forward}, // Ctrl+Y
    {SDLK_y, true,  HistoryStep::Forward}, // Ctrl+Shift+Y
});
// clang-format on

constexpr std::optional<HistoryStep> historyKeyStep(SDL_Keycode key, uint16_t modifiers) {
    if (!(modifiers & KMOD_CTRL) || (modifiers & (KMOD_ALT | KMOD_GUI))) return std::nullopt;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    for (const HistoryKeyMapping& m : HistoryKeyMap)
        if (m.key == key && m.shift == shift) return m.step;
    return std::nullopt;
}

} // namespace miravelt
