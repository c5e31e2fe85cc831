// The one place that knows every command: this file includes upward from
// core to the commands' folders, as the context's state includes and
// program.cpp do; nothing else in core does.
#include "app/command_table.h"

#include "block/block_command.h"
#include "block/zoom_command.h"
#include "core/quit_command.h"
#include "draw/conics_command.h"
#include "draw/erase_command.h"
#include "draw/lines_command.h"
#include "draw/paint_command.h"
#include "draw/text_command.h"
#include "files/file_command.h"
#include "output/dump_command.h"
#include "output/help_command.h"
#include "settings/grid_command.h"
#include "settings/system_command.h"

#include <array>

namespace miravelt {

namespace {

struct CommandEntry {
    CommandIndex index;
    CommandHandler handler;
};

// clang-format off
constexpr std::array<CommandEntry, CommandCount> CommandTable = {{
    {CommandIndex::System, systemCommand},
    {CommandIndex::Lines,  linesCommand},
    {CommandIndex::Erase,  eraseCommand},
    {CommandIndex::Conics, conicsCommand},
    {CommandIndex::Paint,  paintCommand},
    {CommandIndex::Text,   textCommand},
    {CommandIndex::Block,  blockCommand},
    {CommandIndex::Zoom,   zoomCommand},
    {CommandIndex::Grid,   gridCommand},
    {CommandIndex::File,   fileCommand},
    {CommandIndex::Dump,   dumpCommand},
    {CommandIndex::Help,   helpCommand},
    {CommandIndex::Quit,   quitCommand},
}};
// clang-format on

constexpr bool tableIsInIndexOrder() {
    for (std::size_t i = 0; i < CommandTable.size(); ++i)
        if (commandNumber(CommandTable[i].index) != static_cast<int>(i)) return false;
    return true;
}
static_assert(tableIsInIndexOrder());

} // namespace

CommandHandler commandHandler(CommandIndex command) {
    if (!isCommand(command)) return nullptr;
    return CommandTable[static_cast<std::size_t>(commandNumber(command))].handler;
}

} // namespace miravelt
