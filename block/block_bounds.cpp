#include "block/block_bounds.h"

#include "core/menu_line.h"

namespace miravelt {

// Not built yet: only the message.
void checkBlockBounds(Context& ctx) { showMessage(ctx, "Out of bounds"); }

} // namespace miravelt
