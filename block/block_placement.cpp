/*
 * Drops the outline and point callback, then returns nullopt for the menu.
 */
#include "block/block_placement.h"

#include "core/context.h"

namespace miravelt {

ItemEnd backToMenu(Context& ctx) {
    ctx.input.blockOutlineMode = false;
    ctx.input.pointCallback = nullptr;
    return std::nullopt;
}

} // namespace miravelt
