#include "platform/host/web/node_free_space.h"

#include <emscripten.h>

namespace miravelt {

namespace {

// Kilobytes as a double (exact to 2^53), or -1 when node cannot tell.
EM_JS(double, freeKilobytesJs, (int fd), {
    try {
        var stream = FS.getStream(fd);
        var info = require('fs').statfsSync(stream.path);
        return Math.floor(info.bavail * info.bsize / 1024);
    } catch (e) {
        return -1;
    }
});

} // namespace

std::optional<uint64_t> nodeFreeKilobytes(int folderFd) {
    const double kilobytes = freeKilobytesJs(folderFd);
    if (kilobytes < 0) return std::nullopt;
    return static_cast<uint64_t>(kilobytes);
}

} // namespace miravelt
