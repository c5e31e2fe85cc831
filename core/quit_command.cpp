#include "core/quit_command.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/temporary_grid.h"

namespace miravelt {

namespace {
constexpr MenuItem QuitItems[] = {{7, 'Y'}, {12, 'N'}};
constexpr MenuLine QuitMenu{"Quit:", "  Yes  No", QuitItems};
static_assert(menuLineIsConsistent(QuitMenu));
} // namespace

void endProgram(Context& ctx) {
    removeTemporaryGrid(ctx);
    if (stripIsShown(ctx)) restoreMenuStrip(ctx);
    removeMouse(ctx);
    ctx.machine.clearTextScreen();
    ctx.machine.setTextCursorShape(0x400B);
    ctx.machine.endVideo(0x0F);
    if (ctx.help.fileHandle != 0) {
        ctx.machine.files.close(ctx.help.fileHandle);
        ctx.help.fileHandle = 0;
    }
}

namespace {
// The icon goes back to normal so that no trace of the menu is left.
ItemEnd quitYes(Context& ctx) {
    toggleCommandIcon(ctx);
    return Next::endProgram();
}
ItemEnd quitNo(Context& ctx) { return leaveCommand(ctx); }

constexpr ItemHandler QuitItemHandlers[] = {quitYes, quitNo};
static_assert(std::size(QuitItemHandlers) == std::size(QuitItems));
} // namespace

Next quitCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::Quit, QuitMenu, QuitItemHandlers, Snapshot::None});
}

} // namespace miravelt
