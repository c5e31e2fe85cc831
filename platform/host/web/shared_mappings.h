#pragma once
// Files mapped shared under Emscripten on node. There a mapping is a copy of
// the file in memory, written back only by msync; the kernel would have every
// store in the file at once. So the runtime keeps a list of the shared
// mappings, and a kill writes each one back before the process ends: a file
// mapped as the display file holds at the kill what its memory held, as on
// the native build.

#include <cstddef>
#include <cstdint>

namespace miravelt {

void noteSharedMapping(int fd, const uint8_t* at, std::size_t bytes);
void forgetSharedMapping(const uint8_t* at);
void writeBackSharedMappings();

} // namespace miravelt
