#include "platform/host/host_files.h"

#include "platform/host/replacement_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace miravelt {

std::optional<std::vector<uint8_t>> readHostFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                 std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path.string() + ": " + (fd < 0 ? std::strerror(errno) : "not a plain file");
        if (fd >= 0) close(fd);
        return {};
    }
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
    bytes.resize(done);
    return bytes;
}

bool writeHostFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error =
            "cannot write " + path.string() + ": its folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ReplacementFile file;
    errno = 0;
    const bool ok = file.open(folderFd, path.filename().string()) && file.write(bytes) && file.commit();
    const int failure = errno;
    close(folderFd);
    if (!ok)
        error =
            "cannot write " + path.string() + ": " + (failure ? std::strerror(failure) : "the write failed");
    return ok;
}

} // namespace miravelt
