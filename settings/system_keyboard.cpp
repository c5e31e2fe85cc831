/*
 * Lets the user change the two ALT cursor steps, looping between the Keyboard menu and a number
 * prompt until the menu returns 0.
 */
#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "settings/system_items.h"

namespace miravelt {

namespace {

constexpr MenuItem KeyboardItems[] = {{11, 'X'}, {20, 'Y'}};
constexpr MenuLine KeyboardMenu{"Keyboard:", "  X-delta  Y-delta", KeyboardItems};
static_assert(menuLineIsConsistent(KeyboardMenu));

constexpr NumberPrompt AltXPrompt{"ALT X-delta: ", 2, 0, 99, 1, false};
constexpr NumberPrompt AltYPrompt{"ALT Y-delta: ", 2, 0, 99, 1, false};

} // namespace

ItemEnd keyboardItem(Context& ctx) {
    // Each entry starts on X-delta; later passes start on the item last used.
    ctx.menu.currentItem = 1;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, KeyboardMenu);
        // The one way out of the loop, back to the System menu.
        if (item == 0) return std::nullopt;
        // Esc at the prompt keeps the value; either way back here on the same item.
        if (item == 1)
            readNumber(ctx, AltXPrompt, ctx.system.altDeltaX);
        else
            readNumber(ctx, AltYPrompt, ctx.system.altDeltaY);
        ctx.menu.currentItem = item;
    }
}

} // namespace miravelt
