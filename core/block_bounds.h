#pragma once

namespace miravelt {

struct Context;

// Reports a block that does not fit ("Out of bounds"), after normaliseBlock
// cleared BlockInBounds; the caller then asks for the block again.
void checkBlockBounds(Context& ctx);

} // namespace miravelt
