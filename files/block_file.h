#pragma once
// Writing the block in the BlockBuffer to a block file and reading one back
// into it (the layout is in block_format.h).

#include "files/file_result.h"

#include <cstdint>
#include <string_view>

namespace miravelt {

struct Context;

// Writes the image that captureBlock has just put into the BlockBuffer,
// BlockBufferWords words to a row, for a block whose cursor was dx right of
// and dy above its anchor. False when it could not be written whole; a file
// of that name that was there before is then as it was.
bool writeBlockFile(Context& ctx, std::string_view name, int dx, int dy);

struct BlockFileLoaded {
    FileRead result = FileRead::NotOpened;
    int16_t dx = 0;
    int16_t dy = 0;
};

// Fills the BlockBuffer and BlockBufferWords from a whole, valid file and
// gives back its dx and dy; any other file leaves the buffer as it was.
BlockFileLoaded readBlockFile(Context& ctx, std::string_view name);

} // namespace miravelt
