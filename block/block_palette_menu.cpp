/*
 * Runs a sub-menu that picks one of eight colours, then replaces it with the current colour in
 * each block placed. The target travels through ctx.blockCommand, because the operation is a plain
 * function pointer and receives only the Context.
 */
#include "block/block_palette_menu.h"

#include "block/block_boolean.h"
#include "block/block_repeat.h"
#include "core/context.h"

namespace miravelt {

namespace {

// clang-format off
constexpr MenuItem PaletteItems[] = {{10, '0'}, {19, '1'}, {27, '2'}, {34, '3'},
                                     {45, '4'}, {54, '5'}, {62, '6'}, {72, '7'}};
// clang-format on
constexpr MenuLine PaletteMenu{
    "Palette:", "  0-black  1-blue  2-red  3-magenta  4-green  5-cyan  6-yellow  7-white", PaletteItems};
static_assert(menuLineIsConsistent(PaletteMenu));

constexpr BlockRepeat ReplaceTarget{
    "Replace palette color with current color", nullptr, Fit::PulledIn, Brush::Repeats, [](Context& ctx) {
        replaceColor(ctx.display, ctx.blockRect.rect, ctx.blockCommand.paletteTarget, ctx.input.currentColor);
    }};

// Item n chooses colour n - 1 as the target, kept for every block that follows.
ItemEnd runPaletteItem(Context& ctx, uint16_t item) {
    // Must be stored before repeatOnBlock runs the operation; item 3, key '2', gives target 2,
    // red.
    ctx.blockCommand.paletteTarget = static_cast<uint8_t>(item - 1);
    return repeatOnBlock(ctx, ReplaceTarget);
}

} // namespace

ItemEnd blockPalette(Context& ctx) { return runSubMenu(ctx, PaletteMenu, runPaletteItem); }

} // namespace miravelt
