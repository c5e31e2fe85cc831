/*
 * Ties the words of the System menu to their handlers and gives both to runMenuCommand, which goes
 * by item number.
 */
#include "settings/system_command.h"

#include "core/context.h"
#include "settings/system_items.h"

#include <array>

namespace miravelt {

namespace {

constexpr MenuItem SystemItems[] = {{9, 'C'}, {22, 'K'}, {32, 'M'}, {39, 'U'}};
constexpr MenuLine SystemMenu{"System:", "  Coordinates  Keyboard  Mouse  Undo", SystemItems};
static_assert(menuLineIsConsistent(SystemMenu));

// The handlers stand in menu item order; the check below compares only the counts, so a swapped
// pair would still compile.
constexpr std::array<ItemHandler, 4> SystemItemHandlers = {
    coordinatesItem,
    keyboardItem,
    mouseItem,
    undoItem,
};
static_assert(SystemItemHandlers.size() == std::size(SystemItems));

} // namespace

// No snapshot: nothing here changes the picture (Activate takes its own).
Next systemCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::System, SystemMenu, SystemItemHandlers, Snapshot::None});
}

} // namespace miravelt
