#pragma once
// The free space of the file system under a folder opened on node, which
// Emscripten's own statvfs does not ask (it answers a fixed figure).

#include <cstdint>
#include <optional>

namespace miravelt {

std::optional<uint64_t> nodeFreeKilobytes(int folderFd);

} // namespace miravelt
