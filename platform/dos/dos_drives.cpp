#include "platform/dos/dos_drives.h"

#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace miravelt {

namespace {

std::string joinHost(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string joinDos(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "\\") + part;
    return out;
}

// Without openat2 (kernels before 5.6) every part is opened on its own and
// links are not followed at all.
int openPartByPart(int rootFd, const std::string& path, int flags) {
    int fd = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    std::size_t start = 0;
    while (fd >= 0 && start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        const bool last = end == path.size();
        const int next =
            openat(fd, part.c_str(), (last ? flags : O_RDONLY | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
        start = end + 1;
    }
    return fd;
}

} // namespace

DosFolder::~DosFolder() {
    if (fd_ >= 0) close(fd_);
}

DosFolder::DosFolder(DosFolder&& other) noexcept { *this = std::move(other); }

DosFolder& DosFolder::operator=(DosFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        drive_ = other.drive_;
        fd_ = std::exchange(other.fd_, -1);
        hostPath_ = std::move(other.hostPath_);
    }
    return *this;
}

DosDrives::DosDrives(const Folders& folders) {
    for (std::size_t d = 0; d < folders.size(); ++d)
        if (!folders[d].empty())
            drives_[d].rootFd = ::open(folders[d].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DosDrives::~DosDrives() {
    for (Drive& drive : drives_)
        if (drive.rootFd >= 0) close(drive.rootFd);
}

bool DosDrives::hasDisk(int drive) const {
    return drive >= 0 && drive < DosDriveCount && drives_[static_cast<std::size_t>(drive)].rootFd >= 0;
}

bool DosDrives::selectDrive(int drive) {
    if (!hasDisk(drive)) return false;
    current_ = drive;
    return true;
}

bool DosDrives::changeDirectory(std::string_view path) {
    const auto parsed = parseDosPath(path);
    if (!parsed || path.empty() || (path.size() == 2 && parsed->drive)) return false;
    const int drive = parsed->drive.value_or(current_);
    if (!hasDisk(drive)) return false;
    Drive& d = drives_[static_cast<std::size_t>(drive)];
    auto parts = resolveDosParts(d.current, *parsed);
    if (!parts || joinDos(*parts).size() > DosDirectoryMaxChars || !openFolder(drive, *parts)) return false;
    d.current = std::move(*parts);
    return true;
}

std::optional<std::string> DosDrives::currentDirectory(int drive) const {
    if (!hasDisk(drive)) return {};
    return joinDos(drives_[static_cast<std::size_t>(drive)].current);
}

std::optional<uint64_t> DosDrives::freeKilobytes(int drive) const {
    if (!hasDisk(drive)) return {};
    // The file system of the current directory: a folder of the drive may be another mount.
    const DosFolder folder = openCurrentFolder(drive);
    struct statvfs info {};
    if (fstatvfs(folder ? folder.fd() : drives_[static_cast<std::size_t>(drive)].rootFd, &info) != 0)
        return {};
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize / 1024;
}

std::optional<DosFileName> DosDrives::fileName(std::string_view path) const {
    const auto parsed = parseDosPath(path);
    if (!parsed || parsed->parts.empty() || parsed->parts.back() == "." || parsed->parts.back() == "..")
        return {};
    DosFileName out;
    out.drive = parsed->drive.value_or(current_);
    if (!hasDisk(out.drive)) return {};
    DosPath folder = *parsed;
    out.name = folder.parts.back();
    folder.parts.pop_back();
    auto parts = resolveDosParts(drives_[static_cast<std::size_t>(out.drive)].current, folder);
    if (!parts) return {};
    out.folder = std::move(*parts);
    return out;
}

DosFolder DosDrives::openFolder(int drive, const std::vector<std::string>& parts) const {
    if (!hasDisk(drive)) return {};
    DosFolder folder(drive, openBeneath(drive, "", O_RDONLY | O_DIRECTORY), "");
    for (const std::string& part : parts) {
        if (!folder) return {};
        const auto entry = find(folder, part);
        if (!entry || !entry->isDirectory) return {};
        std::string path = joinHost(folder.hostPath(), entry->hostName);
        const int fd = openBeneath(drive, path, O_RDONLY | O_DIRECTORY);
        folder = DosFolder(drive, fd, std::move(path));
    }
    return folder ? std::move(folder) : DosFolder{};
}

DosFolder DosDrives::openCurrentFolder(int drive) const {
    if (!hasDisk(drive)) return {};
    return openFolder(drive, drives_[static_cast<std::size_t>(drive)].current);
}

std::optional<DosEntry> DosDrives::entryOf(const DosFolder& folder, const char* hostName) const {
    auto dosName = dosNameOf(hostName);
    if (!dosName) return {};
    struct stat info {};
    if (fstatat(folder.fd(), hostName, &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (S_ISLNK(info.st_mode)) {
        // A link counts as what it leads to, and only when that is on the drive.
        const int fd = openBeneath(folder.drive(), joinHost(folder.hostPath(), hostName), O_PATH);
        if (fd < 0) return {};
        const bool ok = fstat(fd, &info) == 0;
        close(fd);
        if (!ok) return {};
    }
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return {};
    return DosEntry{std::move(*dosName), hostName, S_ISDIR(info.st_mode), static_cast<uint64_t>(info.st_size),
                    static_cast<int64_t>(info.st_mtime)};
}

std::vector<DosEntry> DosDrives::list(const DosFolder& folder) const {
    std::vector<DosEntry> entries;
    if (!folder) return entries;
    const int fd = fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        return entries;
    }
    rewinddir(dir); // the duplicate shares its position with the folder's descriptor
    while (const dirent* e = readdir(dir))
        if (auto entry = entryOf(folder, e->d_name)) entries.push_back(std::move(*entry));
    closedir(dir);
    // Name order; of host names that differ only in case, the one written in
    // capitals wins, else the first in byte order.
    std::ranges::sort(entries, [](const DosEntry& a, const DosEntry& b) {
        if (a.dosName != b.dosName) return a.dosName < b.dosName;
        const bool aExact = a.hostName == a.dosName, bExact = b.hostName == b.dosName;
        if (aExact != bExact) return aExact;
        return a.hostName < b.hostName;
    });
    // The iterator form: clang 14 cannot build std::ranges::unique on libstdc++ 12.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const DosEntry& a, const DosEntry& b) { return a.dosName == b.dosName; }),
                  entries.end());
    return entries;
}

std::optional<DosEntry> DosDrives::find(const DosFolder& folder, std::string_view dosName) const {
    for (DosEntry& entry : list(folder))
        if (entry.dosName == dosName) return std::move(entry);
    return {};
}

int DosDrives::openFile(const DosFolder& folder, const std::string& hostName, int flags) const {
    if (!folder) return -1;
    return openBeneath(folder.drive(), joinHost(folder.hostPath(), hostName), flags);
}

int DosDrives::openBeneath(int drive, const std::string& hostPath, int flags) const {
    if (!hasDisk(drive)) return -1;
    const int rootFd = drives_[static_cast<std::size_t>(drive)].rootFd;
    const std::string path = hostPath.empty() ? "." : hostPath;
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, rootFd, path.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno != ENOSYS) return -1;
    return hostPath.empty() ? fcntl(rootFd, F_DUPFD_CLOEXEC, 0) : openPartByPart(rootFd, hostPath, flags);
}

} // namespace miravelt
