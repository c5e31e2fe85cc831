/*
 * Starts and ends a command with one icon toggle each, and supplies the handlers that a chosen
 * index leads to. A handler passes through enterCommand first, then returns either leaveCommand's
 * result for the main loop or handOver's, which carries ChosenIndex on to the next dispatch.
 */
#include "core/command_table.h"

#include "block/block_command.h"
#include "core/context.h"
#include "core/menu_strip.h"
#include "core/quit_command.h"
#include "core/unbuilt_commands.h"
#include "draw/conics_command.h"
#include "draw/lines_command.h"
#include "draw/paint_command.h"
#include "settings/grid_command.h"

namespace miravelt {

void enterCommand(Context& ctx, uint8_t commandIndex, uint16_t firstItem) {
    ctx.menu.CurrentItem = firstItem;
    ctx.input.ActiveCommand = commandIndex;
    toggleCommandIcon(ctx);
}

Next leaveCommand(Context& ctx) {
    toggleCommandIcon(ctx);
    return Next::mainLoop();
}

Next handOver(Context& ctx) {
    toggleCommandIcon(ctx);
    return Next::dispatch(ctx.input.ChosenIndex);
}

const std::array<CommandEntry, 13>& commandTable() {
    // Row order is the only link between an index and its handler: 18 gives row 6, Block. Moving a
    // row would start the wrong command.
    static constexpr std::array<CommandEntry, 13> table = {{
        {'S', "System", systemCommand},
        {'L', "Lines", linesCommand},
        {'E', "Erase", eraseCommand},
        {'C', "Conics", conicsCommand},
        {'P', "Paint", paintCommand},
        {'T', "Text", textCommand},
        {'B', "Block", blockCommand},
        {'Z', "Zoom", zoomCommand},
        {'G', "Grid", gridCommand},
        {'F', "File", fileCommand},
        {'D', "Dump", dumpCommand},
        {'H', "Help", helpCommand},
        {'Q', "Quit", quitCommand},
    }};
    return table;
}

} // namespace miravelt
