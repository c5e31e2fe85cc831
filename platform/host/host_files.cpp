/*
 * Reads and replaces whole files through POSIX calls, turning failures into messages built from
 * errno. writeFileReplacing first settles which file a path leads to, then takes one of two ways.
 * An existing device, pipe or name under /dev/ or /proc/ is truncated and written in place; the
 * rest goes through a ReplacementFile that is opened, written and committed in that order. Since
 * the messages read errno, it must be used or saved before a later call can change it.
 */
#include "platform/host/host_files.h"

#include "platform/host/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace miravelt {

namespace {

// Device and inode make one key together: an inode number is unique only within its device.
FileIdentity identityOfStat(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// write may take fewer bytes than offered, so the span shrinks by what was taken: with 4 of 10
// bytes gone, the next round offers the last 6. An interrupted call is tried again, and empty
// input succeeds without a call.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(done));
    }
    return true;
}

// Where a chain of symbolic links ends, the last target not there yet.
std::filesystem::path followLinks(std::filesystem::path path) {
    std::error_code ec;
    // The limit of 40 hops ends a loop of links. A relative target counts from the link's own
    // folder: /a/b pointing to c gives /a/c.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

std::string failure(const std::string& what) { return what + ": " + std::strerror(errno); }

} // namespace

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return identityOfStat(info);
}

std::optional<FileIdentity> identityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return identityOfStat(info);
}

bool writeFileReplacing(const std::filesystem::path& given, std::span<const uint8_t> bytes,
                        std::string& error, Durability durability) {
    struct stat info {};
    // stat follows links, so a link whose target is missing counts as not existing and is left to
    // followLinks; realpath needs the target to be there.
    const bool exists = ::stat(given.c_str(), &info) == 0;
    std::filesystem::path path = given;
    if (exists) {
        // The file itself, after every link (the kernel's own, as /dev/stdout, too).
        if (char* real = ::realpath(given.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    } else {
        path = followLinks(given); // a link to a file still to be made
    }
    // A device or a pipe is written into, renaming over it would replace it;
    // so are the names for open files (/dev/stdout), whatever they lead to.
    const std::string name = given.string();
    // Tested on the name as given, because `path` may by now be the regular file that /dev/stdout
    // leads to.
    const bool device = name.rfind("/dev/", 0) == 0 || name.rfind("/proc/", 0) == 0;
    if (exists && (device || !S_ISREG(info.st_mode))) {
        const int fd = ::open(given.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            error = failure("cannot open it");
            return false;
        }
        const bool ok = writeAll(fd, bytes);
        // The message is made before close, which may change errno.
        if (!ok) error = failure("cannot write it");
        ::close(fd);
        return ok;
    }

    // A bare name such as out.bin has no parent path, so its folder is the current one.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = failure("its folder " + folder.string());
        return false;
    }
    ReplacementFile file;
    const bool opened = file.open(folderFd, path.filename().string());
    // Closing the folder may overwrite errno, so the value left by open is kept and put back for
    // the message.
    const int openErrno = errno;
    ::close(folderFd);
    if (!opened) {
        errno = openErrno;
        error = failure("cannot create a file beside it");
        return false;
    }
    if (!file.write(bytes)) {
        error = failure("cannot write it");
        return false;
    }
    if (!file.commit(durability)) {
        error = failure("cannot put the new file in its place");
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readHostFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                 std::string& error) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here and never reach the
    // check for a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path.string() + ": " + (fd < 0 ? std::strerror(errno) : "not a plain file");
        if (fd >= 0) close(fd);
        return {};
    }
    // One byte more than the size lets the loop meet the end of the file: a 10-byte file gets 11
    // bytes of room, and the second read returns 0. The cap at maxBytes cuts larger files.
    std::vector<uint8_t> bytes(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(info.st_size) + 1));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            close(fd);
            return {};
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    // Drops the spare byte, and more if the file shrank after fstat.
    bytes.resize(done);
    return bytes;
}

bool writeHostFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error,
                   Durability durability) {
    std::string why;
    if (writeFileReplacing(path, bytes, why, durability)) return true;
    error = "cannot write " + path.string() + ": " + why;
    return false;
}

} // namespace miravelt
