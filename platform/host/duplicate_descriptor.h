#pragma once
// A second descriptor of an open file or folder, closed when a program is started.

#include <fcntl.h>
#include <unistd.h>

namespace miravelt {

inline int duplicateDescriptor(int fd) {
#ifdef __EMSCRIPTEN__
    // Emscripten's fcntl has no F_DUPFD_CLOEXEC (it answers 0), and nothing there starts a program.
    return ::dup(fd);
#else
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
#endif
}

} // namespace miravelt
