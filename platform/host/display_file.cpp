#include "platform/host/display_file.h"

#include "platform/host/fingerprint.h"

#include "platform/video/display_memory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "platform/host/web/shared_mappings.h"
#endif

namespace miravelt {

namespace {
// What a file that is not a regular file is, for a message.
std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "a special file";
}

std::string withReason(const std::string& what, int errorNumber) {
    return what + ": " + std::strerror(errorNumber);
}
// Gives the finished file its name unless the name is taken: 0, or the error.
// A hard link does it on most file systems; those without links (FAT) can
// still rename without replacing.
int giveName(const std::filesystem::path& temporary, const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
    // Neither links nor renameat2 there; a name taken between the look and
    // the rename can only be another run's on the same machine.
    if (::access(path.c_str(), F_OK) == 0) return EEXIST;
    return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
#else
    if (::link(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
#endif
}

// Takes every block of the file on the disk now, so that no write into the
// mapping can fault later: 0, or the error.
int reserveBlocks(int fd, std::size_t bytes) {
#ifdef __EMSCRIPTEN__
    // No posix_fallocate there: the file is only given its size.
    return ::ftruncate(fd, static_cast<off_t>(bytes)) == 0 ? 0 : errno;
#else
    return posix_fallocate(fd, 0, static_cast<off_t>(bytes));
#endif
}

uint8_t* mapShared(int fd, std::size_t bytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return nullptr;
#ifdef __EMSCRIPTEN__
    noteSharedMapping(fd, static_cast<uint8_t*>(mapped), bytes);
#endif
    return static_cast<uint8_t*>(mapped);
}

// `flush`: waits for the pages to reach the disk first.
void unmap(uint8_t* at, std::size_t bytes, bool flush = true) {
    if (flush) msync(at, bytes, MS_SYNC);
#ifdef __EMSCRIPTEN__
    forgetSharedMapping(at);
#endif
    munmap(at, bytes);
}

} // namespace

DisplayFile::~DisplayFile() {
    // A run that leaves both files as it found them flushes nothing: the
    // disk has what it had (or the system is still to write what an earlier
    // run left, as it would without this run). One that changed either
    // flushes both, so that the two stay in step.
    const bool changed = !data_ || !marks_ || fingerprint() != openedFingerprint_;
    if (data_) unmap(data_, size_, changed);
    closeMarks(changed);
    closeFile(); // also releases the lock
}

uint64_t DisplayFile::fingerprint() const {
    return Fingerprint().add({data_, size_}).add({marks_, MarksRecordBytes}).value();
}

void DisplayFile::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void DisplayFile::closeMarks(bool flush) {
    if (marks_) unmap(marks_, MarksRecordBytes, flush);
    marks_ = nullptr;
    if (marksFd_ >= 0) ::close(marksFd_);
    marksFd_ = -1;
}

std::filesystem::path DisplayFile::marksPathFor(const std::filesystem::path& display) {
    std::filesystem::path marks = display;
    marks += ".marks";
    return marks;
}

std::filesystem::path DisplayFile::defaultPath() {
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "state";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "miravelt" / "display.mem";
}

// A new file is made whole beside its place and only then given its name, so
// that no run ever finds a display file that is short or still being made.
bool DisplayFile::create(const std::filesystem::path& path, bool& made, std::string& error) {
    const std::string name = path.string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::path temporary;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary = folder / ("." + path.filename().string() + ".new-" + std::to_string(::getpid()) + "-" +
                              std::to_string(attempt));
        fd_ = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error = withReason("cannot create display file " + name, errno);
        return false;
    }
    flock(fd_, LOCK_EX | LOCK_NB);
    // Every block of the file is taken on the disk now, not when first drawn on.
    if (const int failed = reserveBlocks(fd_, DisplayMemoryBytes); failed != 0) {
        error = withReason("no room for display file " + name + " (" + std::to_string(DisplayMemoryBytes) +
                               " bytes)",
                           failed);
        ::unlink(temporary.c_str());
        closeFile();
        return false;
    }
    // The name is given only if it is still free; a file that appeared
    // meanwhile is another run's and is opened instead.
    const int failed = giveName(temporary, path);
    if (failed != 0) {
        ::unlink(temporary.c_str());
        closeFile();
        if (failed == EEXIST) return true;
        error = withReason("cannot create display file " + name, failed);
        return false;
    }
    made = true;
#ifdef __EMSCRIPTEN__
    // A descriptor there knows its file by the name it was opened with: opened again by the new one.
    closeFile();
#endif
    return true;
}

namespace {
// The folders above `path` that do not exist yet, deepest first.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (auto folder = path.parent_path(); !folder.empty() && !std::filesystem::exists(folder, ec);
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    return missing;
}
} // namespace

bool DisplayFile::open(const std::filesystem::path& path, std::string& error) {
    const std::vector<std::filesystem::path> folders = missingFolders(path);
    bool made = false;
    if (openOrMake(path, made, error)) return true;
    // A refused start leaves nothing behind: the display file it made (still
    // locked by no one else, as it was ours until now) and the folders made for it.
    if (made) ::unlink(path.c_str());
    for (const auto& folder : folders) ::rmdir(folder.c_str());
    return false;
}

bool DisplayFile::openOrMake(const std::filesystem::path& path, bool& made, std::string& error) {
    const std::string name = path.string();
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    fd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        if (!create(path, made, error)) return false;
        if (fd_ < 0) fd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd_ < 0) {
        error = withReason("cannot open display file " + name, errno);
        return false;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = "display file " + name + " is in use by another MIRAVELT";
        closeFile();
        return false;
    }
    struct stat info {};
    if (fstat(fd_, &info) != 0) {
        error = withReason("cannot read display file " + name, errno);
        closeFile();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "display file " + name + " is " + kindOf(info.st_mode) +
                ", not a MIRAVELT display file; it was left alone";
        closeFile();
        return false;
    }
    if (static_cast<std::size_t>(info.st_size) != DisplayMemoryBytes) {
        error = "display file " + name + " has " + std::to_string(info.st_size) + " bytes, not " +
                std::to_string(DisplayMemoryBytes) + "; it is not a MIRAVELT display file and was left alone";
        closeFile();
        return false;
    }
    // A file made sparse (by hand, or by an older version) gets its blocks now.
    if (const int failed = reserveBlocks(fd_, DisplayMemoryBytes); failed != 0) {
        error = withReason("no room on the disk for display file " + name, failed);
        closeFile();
        return false;
    }
    data_ = mapShared(fd_, DisplayMemoryBytes);
    if (!data_) {
        error = withReason("cannot map display file " + name, errno);
        closeFile();
        return false;
    }
    size_ = DisplayMemoryBytes;
    identity_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    // Beside the file itself, not beside a link to it, so that every name of
    // the file finds the same record.
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) real = path;
    if (!openMarks(marksPathFor(real), error)) {
        unmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
        closeFile();
        return false;
    }
    return true;
}

// The side file is made, sized and mapped here; a broken one (cut short, not
// a record, another display file's) is made afresh, as nothing in it can be
// trusted to belong to this picture.
bool DisplayFile::openMarks(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    bool madeNow = true;
    marksFd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (marksFd_ < 0 && errno == EEXIST) {
        madeNow = false;
        marksFd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (marksFd_ < 0) {
        error = withReason("cannot open marks file " + name, errno);
        return false;
    }
    auto refuse = [&](const std::string& why) {
        error = why;
        if (madeNow) ::unlink(name.c_str());
        closeMarks();
        return false;
    };
    if (flock(marksFd_, LOCK_EX | LOCK_NB) != 0)
        return refuse("marks file " + name + " is in use by another MIRAVELT");
    struct stat info {};
    if (fstat(marksFd_, &info) != 0) return refuse(withReason("cannot read marks file " + name, errno));
    if (!S_ISREG(info.st_mode))
        return refuse("marks file " + name + " is " + kindOf(info.st_mode) +
                      ", not a regular file; it was left alone");
    const auto sizeFound = static_cast<std::size_t>(info.st_size);
    if (sizeFound != MarksRecordBytes && ::ftruncate(marksFd_, static_cast<off_t>(MarksRecordBytes)) != 0)
        return refuse(withReason("cannot size marks file " + name, errno));
    // Every block is taken now, as for the display file: no write into the mapping can fault later.
    if (const int failed = reserveBlocks(marksFd_, MarksRecordBytes); failed != 0)
        return refuse(withReason(
            "no room for marks file " + name + " (" + std::to_string(MarksRecordBytes) + " bytes)", failed));
    marks_ = mapShared(marksFd_, MarksRecordBytes);
    if (!marks_) return refuse(withReason("cannot map marks file " + name, errno));
    marksIdentity_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    openedFingerprint_ = fingerprint();
    takeRecord(path, madeNow, sizeFound);
    return true;
}

void DisplayFile::takeRecord(const std::filesystem::path& path, bool madeNow, std::size_t sizeFound) {
    const std::span<uint8_t> record = marksBytes();
    const std::string name = path.string();
    if (madeNow) {
        // A new record: nothing to put back.
    } else if (sizeFound != MarksRecordBytes) {
        notice_ = "marks file " + name + " had " + std::to_string(sizeFound) + " bytes, not " +
                  std::to_string(MarksRecordBytes) + "; it was made afresh";
    } else if (!marksRecordRecognised(record)) {
        notice_ = "marks file " + name + " is not a MIRAVELT marks record; it was made afresh";
    } else if (marksRecordDevice(record) != identity_.device || marksRecordInode(record) != identity_.inode) {
        notice_ = "marks file " + name +
                  " belongs to another display file; nothing was put back from it and it was made afresh";
    } else {
        std::string problem;
        recovery_ = recoverPicture(bytes(), record, problem);
        if (!problem.empty()) notice_ = "marks file " + name + ": " + problem;
        return;
    }
    initialiseMarksRecord(record, identity_.device, identity_.inode);
}

void DisplayFile::sync() {
    if (data_) msync(data_, size_, MS_ASYNC);
    if (marks_) msync(marks_, MarksRecordBytes, MS_ASYNC);
}

} // namespace miravelt
