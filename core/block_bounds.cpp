#include "core/block_bounds.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/mouse.h"

namespace miravelt {

void checkBlockBounds(Context& ctx) {
    // With the strip hidden there is no menu row to tell it on.
    if (!stripIsShown(ctx)) return;
    showMessage(ctx, "Out of bounds");
    // The key or mouse packet is left for the next point request, so an arrow
    // key that ends the wait also moves the block.
    waitKeyOrMouseByte(ctx);
}

} // namespace miravelt
