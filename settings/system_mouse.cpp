/*
 * Runs the Mouse item, which switches the mouse off, moves it to another port or sets the brush
 * mode. A successful port move or a brush choice ends the item; switching off, backing out of the
 * Brush menu or naming a port that is not installed shows the Mouse menu again on the item
 * concerned.
 */
#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "settings/mouse_port.h"
#include "settings/system_items.h"

namespace miravelt {

namespace {

constexpr MenuItem MouseItems[] = {{8, 'O'}, {13, '1'}, {21, '2'}, {29, '3'}, {37, '4'}, {45, 'B'}};
constexpr MenuLine MouseMenu{"Mouse:", "  Off  1-port  2-port  3-port  4-port  Brush", MouseItems};
static_assert(menuLineIsConsistent(MouseMenu));

constexpr MenuItem BrushItems[] = {{8, 'C'}, {20, 'S'}};
constexpr MenuLine BrushMenu{"Brush:", "  Continuous  Singular", BrushItems};
static_assert(menuLineIsConsistent(BrushMenu));

// Positions in MouseItems counted from 1; the items between these two are ports 1 to 4, so item 3
// is port 2.
constexpr uint16_t OffItem = 1;
constexpr uint16_t BrushItem = 6;

} // namespace

ItemEnd mouseItem(Context& ctx) {
    // Port 2 preselects item 3, the reverse of the subtraction further down.
    ctx.menu.currentItem = static_cast<uint16_t>(ctx.mouse.port.port + 1);
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, MouseMenu);
        if (item == 0) return std::nullopt;
        if (item == OffItem) {
            removeMouse(ctx);
            ctx.menu.currentItem = OffItem;
            continue;
        }
        if (item == BrushItem) {
            // brushMode counts from 0 and menu items from 1, hence the 1 added here and taken off
            // when the choice is stored.
            ctx.menu.currentItem = static_cast<uint16_t>(static_cast<uint16_t>(ctx.system.brushMode) + 1);
            const uint16_t brush = showAndChoose(ctx, BrushMenu);
            if (brush == 0) {
                ctx.menu.currentItem = BrushItem;
                continue;
            }
            ctx.system.brushMode = static_cast<BrushModeKind>(brush - 1);
            return std::nullopt;
        }
        // A port: the mouse moves there, or stays where it was when the port is missing.
        const auto port = static_cast<uint16_t>(item - 1);
        if (switchMousePort(ctx, port)) return std::nullopt;
        showMessage(ctx, "Port not installed.  Press any key...");
        ctx.menu.currentItem = item;
    }
}

} // namespace miravelt
