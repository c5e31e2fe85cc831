#include "draw/erase_command.h"

#include "core/block_anchor.h"
#include "core/block_buffer.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "draw/erase_planes.h"

#include <iterator>

namespace miravelt {

namespace {

enum ScreenItem : uint16_t { All = 1, BluePlane = 2, RedPlane = 3, GreenPlane = 4 };

constexpr MenuItem EraseItems[] = {{8, 'B'}, {15, 'S'}};
constexpr MenuLine EraseMenu{"Erase:", "  Block  Screen", EraseItems};
static_assert(menuLineIsConsistent(EraseMenu));

constexpr MenuItem ScreenItems[] = {{9, 'A'}, {14, 'B'}, {26, 'R'}, {37, 'G'}};
constexpr MenuLine ScreenMenu{"Screen:", "  All  Blue-plane  Red-plane  Green-plane", ScreenItems};
static_assert(menuLineIsConsistent(ScreenMenu));

// Blocks erased at every Enter until Esc (nothing: back to the Erase menu)
// or another command.
ItemEnd eraseBlocks(Context& ctx) {
    InteractionState& in = ctx.input;
    in.pointPrompt = "Erase Block";
    in.pointCallback = nullptr;
    placeBlockFirstAnchor(ctx); // the 18 x 10 block, shown as the cursor outline
    for (;;) {
        in.anchorMode = AnchorModeKind::AnchorFollows;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            in.anchorMode = AnchorModeKind::AnchorNone;
            in.blockOutlineMode = false;
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        // A block reaching off the drawing area is pulled in and that part erased.
        {
            GridAside grid(ctx);
            normaliseBlock(ctx);
            fillBlock(ctx, 0);
        }
        rearmEnterLatch(ctx);
    }
}

// Work on the whole picture: the strip's rows put back first, the temporary
// grid taken out of the picture around it, and the strip shown again.
template <typename Work> void onWholePicture(Context& ctx, Work work) {
    StripAside strip(ctx);
    GridAside grid(ctx);
    work();
}

// The Screen menu: All ends the command, Esc goes back to the Erase menu, a
// plane erased comes back to this menu on its item.
ItemEnd eraseScreen(Context& ctx) {
    ctx.menu.currentItem = All;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, ScreenMenu);
        if (item == 0) return std::nullopt;
        if (item == All) {
            onWholePicture(ctx, [&] { ctx.machine.clearGraphicsPlanes(); });
            return leaveCommand(ctx);
        }
        const Plane plane = item == BluePlane ? Plane::Blue : item == RedPlane ? Plane::Red : Plane::Green;
        onWholePicture(ctx, [&] { erasePlane(ctx.display, plane); });
        ctx.menu.currentItem = item;
    }
}

// In menu item order.
constexpr ItemHandler EraseItemHandlers[] = {eraseBlocks, eraseScreen};
static_assert(std::size(EraseItemHandlers) == std::size(EraseItems));

} // namespace

// One snapshot: undo brings back everything erased since, a whole screen too.
Next eraseCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::Erase, EraseMenu, EraseItemHandlers});
}

// The Erase command in the strip. Its icon, an eraser in its paper sleeve, rubbing out a line, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord EraseCommandRecord = {
    CommandIndex::Erase, 'E', 31, commandLabel("Erase"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111100000000000000000000000011110",
     "0111111110077777777777775555555555501110",
     "0111111107777777777777550555555552201110",
     "0111110077777777777775005555555522201110",
     "0111107777777777777500555555552222201110",
     "0111077777777777770055555555522222201110",
     "0110333333333333305555555555222222201110",
     "0110333333333333355555555555222222201110",
     "0110333333333333355555555555222220011110",
     "0110333333333333355555555555222201111110",
     "0110333333333333355555555555220011111110",
     "0110333333333333355555555555201111111110",
     "0111000000000000000000000000011111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111311111111131111111311111110",
     "0177777777177171171117111113111111111110",
     "0111111111111111111311111111111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    eraseCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(EraseCommandRecord.icon) && EraseCommandRecord.key >= 'A' &&
              EraseCommandRecord.key <= 'Z');

} // namespace miravelt
