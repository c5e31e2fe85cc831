#pragma once
// DOS drives on the host's folders. Each drive letter that is mapped stands
// for one host folder, its root; a letter that is not mapped is a drive with
// no disk. Every drive keeps its own current directory, as DOS does, and one
// drive is the current one (C: when the program starts).
//
// DOS names meet host names here: a DOS name matches a host name whatever
// the case of its letters, host names that are not 8.3 names are not seen,
// and a folder's names come in name order (the byte order of the capitalised
// DOS names). No path leaves a drive's folder: ".." stops at the root, and a
// link is followed only while it stays inside the folder.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace miravelt {

inline constexpr int DriveA = 0;
inline constexpr int DriveC = 2;

// One folder of a drive, open on the host.
class DosFolder {
  public:
    DosFolder() = default;
    DosFolder(int drive, int fd, std::string hostPath)
        : drive_(drive), fd_(fd), hostPath_(std::move(hostPath)) {}
    ~DosFolder();
    DosFolder(DosFolder&& other) noexcept;
    DosFolder& operator=(DosFolder&& other) noexcept;
    DosFolder(const DosFolder&) = delete;
    DosFolder& operator=(const DosFolder&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int drive() const { return drive_; }
    int fd() const { return fd_; }
    // The host path of the folder below the drive's root ("" for the root).
    const std::string& hostPath() const { return hostPath_; }

  private:
    int drive_ = -1;
    int fd_ = -1;
    std::string hostPath_;
};

// What a folder holds for DOS.
struct DosEntry {
    std::string dosName;  // "PICTURE.PIC"
    std::string hostName; // "picture.pic"
    bool isDirectory = false;
    uint64_t sizeBytes = 0;
    int64_t modifiedSeconds = 0; // since the epoch
};

// A file named by a DOS path: the folder it is in and its own 8.3 name.
struct DosFileName {
    int drive = DriveC;
    std::vector<std::string> folder;
    std::string name;
};

class DosDrives {
  public:
    using Folders = std::array<std::filesystem::path, 26>;

    // folders[d] is the host folder of drive d (0 for A:); an empty path is a
    // drive with no disk, and so is a folder that cannot be opened.
    explicit DosDrives(const Folders& folders);
    ~DosDrives();
    DosDrives(const DosDrives&) = delete;
    DosDrives& operator=(const DosDrives&) = delete;

    bool hasDisk(int drive) const;

    // Current drive (function 19h) and selecting one (0Eh). Selecting a drive
    // with no disk fails and keeps the current drive.
    int currentDrive() const { return current_; }
    bool selectDrive(int drive);

    // Changes the current directory of the path's drive (function 3Bh); the
    // current drive stays. Fails for a folder that does not exist, a path
    // above the root, or one longer than DOS keeps.
    bool changeDirectory(std::string_view path);

    // The current directory of a drive as DOS gives it (function 47h): the
    // parts joined by backslashes, without the drive and the leading
    // backslash ("" at the root). Nothing for a drive with no disk.
    std::optional<std::string> currentDirectory(int drive) const;

    // Free space of a drive in kilobytes (function 36h), from the host's file system.
    std::optional<uint64_t> freeKilobytes(int drive) const;

    // Takes a DOS path to a file apart against the current drive and directories.
    std::optional<DosFileName> fileName(std::string_view path) const;

    // Opens a folder of a drive; an empty DosFolder when it does not exist.
    DosFolder openFolder(int drive, const std::vector<std::string>& parts) const;
    DosFolder openCurrentFolder(int drive) const;

    // Every 8.3 name of a folder, in name order; a name that several host
    // names match (their case differing) appears once.
    std::vector<DosEntry> list(const DosFolder& folder) const;
    std::optional<DosEntry> find(const DosFolder& folder, std::string_view dosName) const;

    // Opens a host file of the folder (a name list() gave) with open flags,
    // following a link only while it stays on the drive. -1 on failure.
    int openFile(const DosFolder& folder, const std::string& hostName, int flags) const;

  private:
    struct Drive {
        int rootFd = -1;
        std::vector<std::string> current;
    };
    int openBeneath(int drive, const std::string& hostPath, int flags) const;
    std::optional<DosEntry> entryOf(const DosFolder& folder, const char* hostName) const;

    std::array<Drive, 26> drives_{};
    int current_ = DriveC;
};

} // namespace miravelt
