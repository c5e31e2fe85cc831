/*
 * Brackets a command's run with one icon toggle on entry and one on either way out, so each
 * enterCommand needs exactly one leaveCommand or handOver.
 */
#include "core/command.h"

#include "core/context.h"
#include "core/menu_strip.h"

namespace miravelt {

void enterCommand(Context& ctx, CommandIndex command, uint16_t firstItem) {
    ctx.menu.currentItem = firstItem;
    ctx.input.activeCommand = command;
    toggleCommandIcon(ctx);
}

Next leaveCommand(Context& ctx) {
    toggleCommandIcon(ctx);
    return Next::mainLoop();
}

Next handOver(Context& ctx) {
    toggleCommandIcon(ctx);
    return Next::dispatch(ctx.input.chosenIndex);
}

} // namespace miravelt
