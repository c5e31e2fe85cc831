/*
 * Writes a new file under a temporary name and puts it in place of the old one with a single
 * rename. The order is open, then write as often as needed, then commit or discard; after either
 * the object can be opened again. Calls go through a duplicate of the folder's descriptor, so the
 * work stays in that folder even if its path changes.
 */
#include "platform/host/replacement_file.h"

#include "platform/host/duplicate_descriptor.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace miravelt {

namespace {

std::atomic<unsigned> temporaryCounter{0};

std::string temporaryNameFor(unsigned attempt) {
    static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    // The counter tells files of one process apart, the process number those of different ones,
    // and O_EXCL in open settles a clash. Digits come lowest first: a seed of 33 gives 11000000.
    unsigned long long seed = static_cast<unsigned long long>(getpid()) * 1000003ull +
                              temporaryCounter.fetch_add(1) * 7919ull + attempt;
    std::string name = ".MIRAVELT-";
    for (int i = 0; i < 8; ++i, seed /= 32) name += Digits[seed % 32];
    return name + ".tmp";
}

} // namespace

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept { *this = std::move(other); }

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
    if (this != &other) {
        discard();
        // The other object is left with -1, so its destructor does not remove the temporary file
        // that moved here.
        folderFd_ = std::exchange(other.folderFd_, -1);
        fd_ = std::exchange(other.fd_, -1);
        temporaryName_ = std::move(other.temporaryName_);
        name_ = std::move(other.name_);
        failed_ = other.failed_;
    }
    return *this;
}

bool ReplacementFile::open(int folderFd, const std::string& name) {
    discard();
    folderFd_ = duplicateDescriptor(folderFd);
    if (folderFd_ < 0) return false;
    struct stat old {};
    // A symbolic link is not followed and lends no permissions; the rename replaces the link
    // itself.
    const bool replacing =
        fstatat(folderFd_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporaryName_ = temporaryNameFor(attempt);
        fd_ = openat(folderFd_, temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        close(folderFd_);
        folderFd_ = -1;
        return false;
    }
    name_ = name;
    failed_ = false;
    // A file replaced keeps its permissions; a new one gets the usual ones (umask applied by openat).
    if (replacing) (void)fchmod(fd_, old.st_mode & 07777);
    return true;
}

bool ReplacementFile::write(std::span<const uint8_t> bytes) {
    if (fd_ < 0 || failed_) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacementFile::commit(Durability durability) {
    if (fd_ < 0) return false;
    const bool flushed = durability == Durability::FlushedToDisk;
    // A flush comes before the rename, or a crash could leave the new name on an unfinished file.
    bool ok = !failed_ && (!flushed || fsync(fd_) == 0);
    // close stands before ok so that it runs even after a failure.
    ok = close(std::exchange(fd_, -1)) == 0 && ok;
    if (ok) ok = renameat(folderFd_, temporaryName_.c_str(), folderFd_, name_.c_str()) == 0;
    if (!ok) {
        unlinkat(folderFd_, temporaryName_.c_str(), 0);
    } else if (flushed) {
        fsync(folderFd_); // the new name on the disk too; the file itself already is
    }
    close(std::exchange(folderFd_, -1));
    temporaryName_.clear();
    return ok;
}

void ReplacementFile::discard() {
    if (fd_ >= 0) close(std::exchange(fd_, -1));
    // After a commit folderFd_ is -1, so the destructor's call touches nothing.
    if (folderFd_ >= 0) {
        if (!temporaryName_.empty()) unlinkat(folderFd_, temporaryName_.c_str(), 0);
        close(std::exchange(folderFd_, -1));
    }
    temporaryName_.clear();
    failed_ = false;
}

} // namespace miravelt
