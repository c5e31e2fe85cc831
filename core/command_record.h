#pragma once
// One command of the strip in one row: the key that chooses it, its label on
// the menu row, its icon and its handler. A command's own file defines its
// record; the CommandTable (app/command_table.cpp) lists the records in the
// strip's order, and the context hands them to the routines that read the
// keys, show the strip and its labels and dispatch.

#include "core/command.h"
#include "core/command_index.h"
#include "core/icon_artwork.h"
#include "core/text_record.h"

#include <array>
#include <cstdint>

namespace miravelt {

struct CommandRecord {
    CommandIndex index; // its place in the strip, System (12) to Quit (24)
    char key;           // a capital letter
    uint8_t labelColumn;
    TextRecord label;
    IconArt icon;
    CommandHandler handler;
};

// The commands in the strip's order, System to Quit.
using CommandTable = std::array<const CommandRecord*, CommandCount>;

// The label of a command's icon is a normal text at its column.
constexpr TextRecord commandLabel(std::string_view text) { return {attr::Normal, text}; }

// The index a key chooses (a capital letter or a digit): a colour, Icons or a
// command of the table; None when it chooses nothing.
constexpr CommandIndex indexOfKey(const CommandTable& commands, uint16_t code) {
    for (const CommandKey& k : StripKeys)
        if (code == static_cast<uint16_t>(k.key)) return k.index;
    for (const CommandRecord* command : commands)
        if (code == static_cast<uint16_t>(command->key)) return command->index;
    return CommandIndex::None;
}

} // namespace miravelt
