/*
 * Gives access to a host folder and what lies below it through open descriptors, with the drive's
 * root as the boundary. openPosixFolder makes the first folder; folders opened from it share the
 * root's descriptor and carry their path below it, so opening a file or folder by name starts
 * again at the root through openBeneath. Listing, creating, removing and measuring free space work
 * on the folder's own descriptor instead. Readers and writers stand on their own once handed out.
 */
#include "platform/host/posix_folder.h"

#include "platform/host/duplicate_descriptor.h"
#include "platform/host/replacement_file.h"

#ifdef __EMSCRIPTEN__
#include "platform/host/web/node_free_space.h"
#endif

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <linux/openat2.h>
#endif
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace miravelt {

namespace {

// A descriptor closed with its last owner.
class Descriptor {
  public:
    // Takes ownership, also of the -1 of a failed open, which the destructor skips;
    // openPosixFolder wraps first and tests afterwards.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// The root's path is empty and gets no slash, since "/GAMES" would be absolute: "" and "GAMES"
// give "GAMES", then "GAMES" and "A.TXT" give "GAMES/A.TXT".
std::string joinHost(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// Without openat2 (kernels before 5.6) every part is opened on its own and
// links are not followed at all.
int openPartByPart(int rootFd, const std::string& path, int flags) {
    // The loop closes each descriptor it has stepped through, so it starts from a duplicate and
    // the caller's root stays open.
    int fd = duplicateDescriptor(rootFd);
    std::size_t start = 0;
    while (fd >= 0 && start < path.size()) {
        // For "A/B" the first part ends at 1 and the next starts at 2; there find meets no slash,
        // the end becomes 3, the size, and the part is the last.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        const bool last = end == path.size();
        // Only the last part gets the caller's flags; those before it must be folders. A failed
        // open makes fd -1, which ends the loop and is returned.
        const int next =
            openat(fd, part.c_str(), (last ? flags : O_RDONLY | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
        start = end + 1;
    }
    return fd;
}

// Opens a path below the root without ever leaving it.
int openBeneath(int rootFd, const std::string& hostPath, int flags) {
#ifdef __EMSCRIPTEN__
    // No openat2 there: part by part.
    return hostPath.empty() ? duplicateDescriptor(rootFd) : openPartByPart(rootFd, hostPath, flags);
#else
    // openat2 refuses an empty path, so the root itself is asked for as ".".
    const std::string path = hostPath.empty() ? "." : hostPath;
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    // Resolution fails when a ".." or a link would lead above the root, or when it meets a magic
    // link such as those in /proc/self/fd.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, rootFd, path.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // Only a kernel without the call goes on to the fallback. Any other error is an answer, such
    // as a missing file or a link leading out, and is not tried another way.
    if (errno != ENOSYS) return -1;
    return hostPath.empty() ? duplicateDescriptor(rootFd) : openPartByPart(rootFd, hostPath, flags);
#endif
}

HostTime localTimeOf(time_t seconds) {
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    // tm counts years from 1900 and months from 0: 100 and 0 stand for January 2000.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Owns a descriptor that must be valid, as the destructor closes it without a test.
class PosixReader final : public HostReader {
  public:
    explicit PosixReader(int fd) : fd_(fd) {}
    ~PosixReader() override { ::close(fd_); }
    PosixReader(const PosixReader&) = delete;
    PosixReader& operator=(const PosixReader&) = delete;

    std::size_t read(std::span<uint8_t> into) override {
        std::size_t done = 0;
        // One read may deliver less than asked, so it repeats until the span is full, the file
        // ends or an error comes. A short count therefore means the end of the file unless
        // failed() is true, and failed_ is not cleared again.
        while (done < into.size()) {
            const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
            // A signal interrupted the call before it read anything; this is no failure.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    bool seek(uint64_t offset) override {
        return lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
    }
    bool failed() const override { return failed_; }

  private:
    int fd_;
    bool failed_ = false;
};

class PosixWriter final : public HostWriter {
  public:
    explicit PosixWriter(ReplacementFile file) : file_(std::move(file)) {}
    bool write(std::span<const uint8_t> bytes) override { return file_.write(bytes); }
    bool commit() override { return file_.commit(); }

  private:
    ReplacementFile file_;
};

class PosixFolder final : public HostFolder {
  public:
    PosixFolder(std::shared_ptr<Descriptor> root, std::string hostPath, int fd)
        : root_(std::move(root)), hostPath_(std::move(hostPath)), self_(fd) {}

    std::vector<HostEntry> list() const override {
        std::vector<HostEntry> entries;
        eachName([&](const dirent& e) {
            // An entry that disappears between the listing and the look at it gives nothing and is
            // left out.
            if (auto entry = entryOf(e.d_name)) entries.push_back(std::move(*entry));
        });
        return entries;
    }

    // Plain files and folders as the folder's own entries tell them, without a
    // look at each (a folder of many files is not read file by file to find one).
    std::vector<HostEntry> namedEntries() const override {
        std::vector<HostEntry> entries;
        eachName([&](const dirent& e) {
            if (isDots(e.d_name)) return;
            // Entries taken from the listing alone carry size 0 and an empty time; callers that
            // need these use list().
            if (e.d_type == DT_REG || e.d_type == DT_DIR)
                entries.push_back(HostEntry{e.d_name, e.d_type == DT_DIR, 0, {}});
            else if (auto entry = entryOf(e.d_name)) // a link, or a folder that does not tell
                entries.push_back(std::move(*entry));
        });
        return entries;
    }

    std::unique_ptr<HostFolder> openFolder(const std::string& name) const override {
        std::string path = joinHost(hostPath_, name);
        // Resolved from the root rather than from self_, so the boundary is the whole drive: a
        // link to a neighbouring folder still works.
        const int fd = openBeneath(root_->fd(), path, O_RDONLY | O_DIRECTORY);
        if (fd < 0) return nullptr;
        return std::make_unique<PosixFolder>(root_, std::move(path), fd);
    }

    // Folders, devices and pipes are refused without waiting on them.
    std::unique_ptr<HostReader> openFile(const std::string& name) const override {
        // Without O_NONBLOCK, opening a pipe would wait until someone writes to it.
        const int fd = openBeneath(root_->fd(), joinHost(hostPath_, name), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return nullptr;
        struct stat info {};
        // Tests the opened descriptor, not the name, so the file tested is the one read.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        // The flag served only the open; PosixReader expects reads that wait.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return std::make_unique<PosixReader>(fd);
    }

    std::unique_ptr<HostWriter> createFile(const std::string& name) override {
        ReplacementFile file;
        if (!file.open(self_.fd(), name)) return nullptr;
        return std::make_unique<PosixWriter>(std::move(file));
    }

    // With flags 0 a folder is not removed, and for a link the link itself goes, not its target.
    bool removeFile(const std::string& name) override { return unlinkat(self_.fd(), name.c_str(), 0) == 0; }

    std::optional<uint64_t> freeKilobytes() const override {
#ifdef __EMSCRIPTEN__
        return nodeFreeKilobytes(self_.fd());
#endif
        struct statvfs info {};
        if (fstatvfs(self_.fd(), &info) != 0) return {};
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1,000 blocks of
        // 4,096 bytes are 4,000 kilobytes. Widening first keeps the product in 64 bits.
        return static_cast<uint64_t>(info.f_bavail) * info.f_frsize / 1024;
    }

  private:
    // "." and "..", which no listing shows.
    static bool isDots(const char* name) {
        // name[2] is looked at only after two dots, so a short name is not read past its
        // terminator.
        return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
    }

    // Each entry of the folder's listing, read from the start.
    template <class Take> void eachName(Take take) const {
        // closedir closes the descriptor given to fdopendir, so the folder lends a duplicate and
        // keeps its own.
        const int fd = duplicateDescriptor(self_.fd());
        DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!dir) {
            // When fdopendir fails it has not taken the descriptor over.
            if (fd >= 0) close(fd);
            return;
        }
        rewinddir(dir); // the duplicate shares its position with the folder's descriptor
        while (const dirent* e = readdir(dir)) take(*e);
        closedir(dir);
    }

    std::optional<HostEntry> entryOf(const char* name) const {
        if (isDots(name)) return {};
        struct stat info {};
        // Looks at the link itself, so that the test below can tell links apart; followed here, a
        // link could lead off the drive unnoticed.
        if (fstatat(self_.fd(), name, &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
        if (S_ISLNK(info.st_mode)) {
            // A link counts as what it leads to, and only when that is on the drive.
            const int fd = openBeneath(root_->fd(), joinHost(hostPath_, name), O_PATH);
            // Broken links and those leading off the drive end here. O_PATH needs no right to read
            // the target and does not wait on a pipe.
            if (fd < 0) return {};
            const bool ok = fstat(fd, &info) == 0;
            close(fd);
            if (!ok) return {};
        }
        // Also drops links where openat2 is lacking: O_PATH with O_NOFOLLOW opens the link itself,
        // which is neither file nor folder.
        if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return {};
        return HostEntry{name, S_ISDIR(info.st_mode), static_cast<uint64_t>(info.st_size),
                         localTimeOf(info.st_mtime)};
    }

    std::shared_ptr<Descriptor> root_;
    std::string hostPath_; // below the root, "" for the root itself
    Descriptor self_;
};

} // namespace

std::shared_ptr<HostFolder> openPosixFolder(const std::filesystem::path& path) {
    if (path.empty()) return nullptr;
    auto root = std::make_shared<Descriptor>(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root->fd() < 0) return nullptr;
    // root_ and self_ each close their descriptor, so the first folder needs a second one for the
    // same place.
    const int self = duplicateDescriptor(root->fd());
    if (self < 0) return nullptr;
    return std::make_shared<PosixFolder>(std::move(root), "", self);
}

} // namespace miravelt
