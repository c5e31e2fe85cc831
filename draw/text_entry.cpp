/*
 * Runs a one-line editor on the menu row, a key at a time, until Enter or Esc. The string's length
 * fixes the typing position, so the screen cells and the string must change together.
 */
#include "draw/text_entry.h"

#include "core/context.h"
#include "core/keys.h"
#include "core/point_input.h"
#include "core/state/text_state.h"
#include "core/text_record.h"
#include "display/strip_geometry.h"

#include <string_view>

namespace miravelt {

namespace {

constexpr std::string_view TextLabel = "Text: ";
constexpr uint8_t TypingMark = 0xDC;

// Tests the full 16-bit code, so a code above FFh is refused before the cast to char could cut it
// down.
bool typeable(uint16_t code) { return code >= 0x20 && code <= 0x7E; }

} // namespace

std::optional<std::string> typeText(Context& ctx) {
    DisplayMemory& display = ctx.display;
    const int row = menuRowCell(ctx.strip.stripPosition);
    const int first = row + static_cast<int>(TextLabel.size());
    writeText(ctx, row, attr::Normal, TextLabel);
    display.fillRun(first, TextColumns - static_cast<int>(TextLabel.size()), ' ');

    std::string typed;
    for (;;) {
        const int at = first + static_cast<int>(typed.size());
        display.storeChar(at, TypingMark);
        const uint16_t code = waitKeyOrButton(ctx);
        if (code == key::Esc) return std::nullopt;
        if (code == key::Enter) {
            if (typed.empty()) return std::nullopt;
            return typed;
        }
        if (code == key::Backspace || code == key::Left) {
            if (typed.empty()) continue;
            // Wipes the mark; the next pass draws it one cell back, over the character removed.
            display.storeChar(at, ' ');
            typed.pop_back();
            continue;
        }
        // A full line ignores further characters but still takes Backspace, Left, Enter and Esc.
        if (!typeable(code) || typed.size() >= MaxTextLength) continue;
        const auto character = static_cast<char>(code);
        display.storeChar(at, static_cast<uint8_t>(character));
        typed += character;
    }
}

} // namespace miravelt
