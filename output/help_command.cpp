#include "output/help_command.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "output/help_pages.h"

#include <array>

namespace miravelt {

namespace {

// clang-format off
constexpr MenuItem Help1Items[] = {{8, 'M'}, {14, 'I'}, {21, 'S'}, {29, 'L'}, {36, 'E'}, {43, 'C'}, {51, 'H'}};
constexpr MenuLine Help1Menu{"Help1:", "  Main  Icons  System  Lines  Erase  Conics  Help2", Help1Items};
static_assert(menuLineIsConsistent(Help1Menu));

constexpr MenuItem Help2Items[] = {{8, 'P'}, {15, 'T'}, {21, 'B'}, {28, 'Z'}, {34, 'G'}, {40, 'F'}, {46, 'D'}, {52, 'Q'}};
constexpr MenuLine Help2Menu{"Help2:", "  Paint  Text  Block  Zoom  Grid  File  Dump  Quit", Help2Items};
static_assert(menuLineIsConsistent(Help2Menu));
// clang-format on

// Help1's items 1 to 6 are topics 1 to 6; Help2's item k is topic k + 6.
constexpr int Help2FirstTopic = 7;

template <int Topic> ItemEnd showTopic(Context& ctx) {
    showHelpTopic(ctx, Topic);
    return std::nullopt;
}

// Esc here leaves the Help command at once, not to the Help1 menu.
ItemEnd help2(Context& ctx) {
    ctx.menu.currentItem = 1;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, Help2Menu);
        if (item == 0) return leaveCommand(ctx);
        showHelpTopic(ctx, Help2FirstTopic - 1 + item);
        ctx.menu.currentItem = item;
    }
}

constexpr std::array<ItemHandler, 7> Help1Handlers = {showTopic<1>, showTopic<2>, showTopic<3>, showTopic<4>,
                                                      showTopic<5>, showTopic<6>, help2};

} // namespace

Next helpCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::Help, Help1Menu, Help1Handlers, Snapshot::None});
}

// The Help command in the strip. Its icon, a question mark, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord HelpCommandRecord = {
    CommandIndex::Help, 'H', 72, commandLabel("Help"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111666666661111111111111110",
     "0111111111111166666666666611111111111110",
     "0111111111111666660000666661111111111110",
     "0111111111116666000111106666111111111110",
     "0111111111116666011111116666011111111110",
     "0111111111111000011111116666011111111110",
     "0111111111111111111111166660011111111110",
     "0111111111111111111116666600111111111110",
     "0111111111111111111666660001111111111110",
     "0111111111111111116666000111111111111110",
     "0111111111111111116666011111111111111110",
     "0111111111111111111000011111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111116666111111111111111110",
     "0111111111111111116666011111111111111110",
     "0111111111111111111000011111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    helpCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(HelpCommandRecord.icon) && HelpCommandRecord.key >= 'A' &&
              HelpCommandRecord.key <= 'Z');

} // namespace miravelt
