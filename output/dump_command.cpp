/*
 * Runs the Dump menu, turning a choice into a printout or a changed setting. dumpCommand hands the
 * menu and its handlers to runMenuCommand; two handlers pass an orientation to printPicture, the
 * other two change ctx.dump. The printing code reads those settings from the context when it runs,
 * so a new margin or video choice counts from the next printout on.
 */
#include "output/dump_command.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "output/printout.h"

#include <array>

namespace miravelt {

namespace {

enum DumpItem : uint16_t { Upright = 1, Sideways = 2, Margin = 3, Video = 4 };

// Each number is the letter's column, counted from 0 across title and text together: "Dump:" fills
// 0 to 4 and two spaces follow, so U is at 7. Rewording one item moves those after it.
constexpr MenuItem DumpItems[] = {{7, 'U'}, {16, 'S'}, {26, 'M'}, {34, 'V'}};
constexpr MenuLine DumpMenu{"Dump:", "  Upright  Sideways  Margin  Video", DumpItems};
static_assert(menuLineIsConsistent(DumpMenu));

constexpr MenuItem VideoItems[] = {{8, 'N'}, {16, 'R'}};
constexpr MenuLine VideoMenu{"Video:", "  Normal  Reverse", VideoItems};
static_assert(menuLineIsConsistent(VideoMenu));

constexpr NumberPrompt MarginPrompt{"Left Margin: ", 2, 0, 40, 1, false};

ItemEnd upright(Context& ctx) {
    printPicture(ctx, PrintOrientation::Upright);
    return std::nullopt;
}

ItemEnd sideways(Context& ctx) {
    printPicture(ctx, PrintOrientation::Sideways);
    return std::nullopt;
}

ItemEnd margin(Context& ctx) {
    // Every printed band begins with this many spaces, upright or sideways.
    readNumber(ctx, MarginPrompt, ctx.dump.leftMargin);
    return std::nullopt;
}

ItemEnd video(Context& ctx) {
    // Items count from 1 but the stored setting from 0: Reverse is item 2, stored as 1.
    ctx.menu.currentItem = static_cast<uint16_t>(static_cast<int>(ctx.dump.video) + 1);
    // Item 0 means nothing was chosen; the old setting must stay, since 0 - 1 is no DumpVideo
    // value.
    if (const uint16_t item = showAndChoose(ctx, VideoMenu); item != 0)
        ctx.dump.video = static_cast<DumpVideo>(item - 1);
    return std::nullopt;
}

// Kept in the order of DumpItems, as a handler is found by its item's position.
constexpr std::array<ItemHandler, 4> DumpHandlers = {upright, sideways, margin, video};

} // namespace

Next dumpCommand(Context& ctx) {
    // Printing changes nothing in the picture: no undo snapshot.
    return runMenuCommand(ctx, {CommandIndex::Dump, DumpMenu, DumpHandlers, Snapshot::None});
}

// The Dump command in the strip. Its icon, a printer with paper going in and coming out, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord DumpCommandRecord = {
    CommandIndex::Dump, 'D', 67, commandLabel("Dump"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111077777777777777777701111111110",
     "0111111111077000000000000777701111111110",
     "0111111111077777777777777777701111111110",
     "0111111111077000000000777777701111111110",
     "0111111111077777777777777777701111111110",
     "0111000000077777777777777777700000001110",
     "0110555555555555555555555555555555550110",
     "0110555555555555555555555555555555550110",
     "0110555550000000000000000000000555550110",
     "0110555555555555555555555555555555550110",
     "0110555555555555555555555555555555550110",
     "0110555557777777777777777777555555550110",
     "0110555557777777777777777777555452550110",
     "0110555557700000000000000777555555550110",
     "0110555557777777777777777777555555550110",
     "0111000007700000000007777777000000001110",
     "0111111107777777777777777777011111111110",
     "0111111107777777777777777777011111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    dumpCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(DumpCommandRecord.icon) && DumpCommandRecord.key >= 'A' &&
              DumpCommandRecord.key <= 'Z');

} // namespace miravelt
