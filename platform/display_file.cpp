/*
 * Opens, locks and maps the one file that holds display memory, creating it when needed. open()
 * works in a fixed order: folder, file, lock, size check, mapping. Only its last steps set data_
 * and size_, so after a failed open() bytes() is an empty span and sync() does nothing. The
 * destructor writes the picture back and lets the file go.
 */
#include "platform/display_file.h"

#include "platform/display_memory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace miravelt {

DisplayFile::~DisplayFile() {
    // Tested apart from fd_, because an open() that fails after taking the lock leaves a file open
    // with no mapping. MS_SYNC waits until the pages are written.
    if (data_) {
        msync(data_, size_, MS_SYNC);
        munmap(data_, size_);
    }
    if (fd_ >= 0) close(fd_); // also releases the lock
}

std::filesystem::path DisplayFile::defaultPath() {
    std::filesystem::path base;
    // Only an absolute path counts: an empty or relative XDG_STATE_HOME falls through to HOME.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "state";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "miravelt" / "display.mem";
}

bool DisplayFile::open(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    if (path.has_parent_path()) {
        std::error_code ec;
        // A failure here is not reported on its own; the open below then fails and gives the
        // message.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot open display file " + name + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a second run fail at once instead of waiting. The lock comes before the size
    // is looked at, so two runs starting together cannot both set up a new file.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = "display file " + name + " is in use by another MIRAVELT";
        close(fd_);
        fd_ = -1;
        return false;
    }
    struct stat info {};
    if (fstat(fd_, &info) != 0) {
        error = "cannot read display file " + name + ": " + std::strerror(errno);
        return false;
    }
    if (info.st_size == 0) {
        // A new file: the machine has just been switched on, everything is zero.
        if (ftruncate(fd_, static_cast<off_t>(DisplayMemoryBytes)) != 0) {
            error = "cannot size display file " + name + ": " + std::strerror(errno);
            return false;
        }
    } else if (static_cast<std::size_t>(info.st_size) != DisplayMemoryBytes) {
        error = "display file " + name + " has " + std::to_string(info.st_size) + " bytes, not " +
                std::to_string(DisplayMemoryBytes) + "; it is not a MIRAVELT display file and was left alone";
        return false;
    }
    // MAP_SHARED carries writes through to the file; with a private mapping the drawing would be
    // lost at exit.
    void* mapped = mmap(nullptr, DisplayMemoryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (mapped == MAP_FAILED) {
        error = "cannot map display file " + name + ": " + std::strerror(errno);
        return false;
    }
    data_ = static_cast<uint8_t*>(mapped);
    size_ = DisplayMemoryBytes;
    return true;
}

void DisplayFile::sync() {
    // Asks for the write without waiting for it, unlike the destructor.
    if (data_) msync(data_, size_, MS_ASYNC);
}

} // namespace miravelt
