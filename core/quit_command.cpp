#include "core/quit_command.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/temporary_grid.h"

namespace miravelt {

namespace {
// Counted from the start of "Quit:", the Y stands at 7 and the N at 12.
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

// The Quit command in the strip. Its icon, a stop sign, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord QuitCommandRecord = {
    CommandIndex::Quit, 'Q', 76, commandLabel("Quit"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111117777777777777777111111111110",
     "0111111111777222222222222227771111111110",
     "0111111177722222222222222222277711111110",
     "0111111772222222222222222222222771111110",
     "0111177222222222222222222222222227711110",
     "0117722222222222222222222222222222277110",
     "0117222227777277777227772277772222277110",
     "0117222272222222722272227272227222277110",
     "0117222227772222722272227272227222277110",
     "0117222222227222722272227277772222277110",
     "0117222222227222722272227272222222277110",
     "0117222277772222722227772272222222277110",
     "0117722222222222222222222222222222277110",
     "0111177222222222222222222222222227711110",
     "0111111772222222222222222222222771111110",
     "0111111177722222222222222222277711111110",
     "0111111111777222222222222227771111111110",
     "0111111111117777777777777777111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    quitCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(QuitCommandRecord.icon) && QuitCommandRecord.key >= 'A' &&
              QuitCommandRecord.key <= 'Z');

} // namespace miravelt
