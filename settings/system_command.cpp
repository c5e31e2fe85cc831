#include "settings/system_command.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "settings/system_items.h"

#include <array>

namespace miravelt {

namespace {

constexpr uint8_t SystemCommandIndex = 12;

constexpr MenuItem SystemItems[] = {{9, 'C'}, {22, 'K'}, {32, 'M'}, {39, 'U'}};
constexpr MenuLine SystemMenu{"System:", "  Coordinates  Keyboard  Mouse  Undo", SystemItems};
static_assert(menuLineIsConsistent(SystemMenu));

constexpr std::array<SystemItemEnd (*)(Context&), 4> SystemItemHandlers = {
    coordinatesItem,
    keyboardItem,
    mouseItem,
    undoItem,
};
static_assert(SystemItemHandlers.size() == std::size(SystemItems));

} // namespace

Next systemCommand(Context& ctx) {
    // No snapshot: nothing here changes the picture (Activate takes its own).
    enterCommand(ctx, SystemCommandIndex, 1);
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, SystemMenu);
        if (item == 0) return leaveCommand(ctx);
        if (const SystemItemEnd end = SystemItemHandlers[item - 1](ctx)) return *end;
        ctx.menu.CurrentItem = item;
    }
}

} // namespace miravelt
