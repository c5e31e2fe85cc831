#include "output/dump_command.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "output/printout.h"

#include <array>

namespace miravelt {

namespace {

enum DumpItem : uint16_t { Upright = 1, Sideways = 2, Margin = 3, Video = 4 };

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
    readNumber(ctx, MarginPrompt, ctx.dump.leftMargin);
    return std::nullopt;
}

ItemEnd video(Context& ctx) {
    ctx.menu.currentItem = static_cast<uint16_t>(static_cast<int>(ctx.dump.video) + 1);
    if (const uint16_t item = showAndChoose(ctx, VideoMenu); item != 0)
        ctx.dump.video = static_cast<DumpVideo>(item - 1);
    return std::nullopt;
}

constexpr std::array<ItemHandler, 4> DumpHandlers = {upright, sideways, margin, video};

} // namespace

Next dumpCommand(Context& ctx) {
    // Printing changes nothing in the picture: no undo snapshot.
    return runMenuCommand(ctx, {CommandIndex::Dump, DumpMenu, DumpHandlers, Snapshot::None});
}

} // namespace miravelt
