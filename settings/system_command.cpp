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

// The System command in the strip. Its icon, a computer, its monitor on the system unit, keyboard in front,
// one colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall as wide, so the drawing
// looks squashed here.
// clang-format off
constexpr CommandRecord SystemCommandRecord = {
    CommandIndex::System, 'S', 22, commandLabel("System"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111117777777777777777777777111111110",
     "0111111117700000000000000000077111111110",
     "0111111117700555555055550000077111111110",
     "0111111117700000000000000000077111111110",
     "0111111117700555555555000000077111111110",
     "0111111117700000000000000000077111111110",
     "0111111117700555506600000000077111111110",
     "0111111117700000000000000000077111111110",
     "0111111117777777777777777777777111111110",
     "0111111111111111777777771111111111111110",
     "0111177777777777777777777777777777711110",
     "0111177777777777777770000000000077711110",
     "0111177744777777777777777777777777711110",
     "0111177777777777777777777777777777711110",
     "0111111111111111111111111111111111111110",
     "0111777777777777777777777777777777771110",
     "0111770707070707070707070707070707771110",
     "0111777777777777777777777777777777771110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    systemCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(SystemCommandRecord.icon) && SystemCommandRecord.key >= 'A' &&
              SystemCommandRecord.key <= 'Z');

} // namespace miravelt
