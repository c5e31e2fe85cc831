#pragma once
// DOS drives on the host's folders. Each drive letter that is mapped stands
// for one host folder, its root; a letter that is not mapped is a drive with
// no disk. Every drive keeps its own current directory, as DOS does, and one
// drive is the current one (C: when the program starts).
//
// DOS names meet host names here: a DOS name matches a host name whatever
// the case of its letters, host names that are not 8.3 names are not seen,
// and a folder's names come in name order (the byte order of the capitalised
// DOS names). No path leaves a drive's folder: ".." stops at the root, and
// the host folder follows a link only while it stays inside (HostFolder).

#include "platform/dos/host_folder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt {

inline constexpr int DriveA = 0;
inline constexpr int DriveC = 2;

// One folder of a drive, open on the host.
class DosFolder {
  public:
    DosFolder() = default;
    DosFolder(int drive, std::shared_ptr<HostFolder> host) : drive_(drive), host_(std::move(host)) {}

    explicit operator bool() const { return host_ != nullptr; }
    int drive() const { return drive_; }
    HostFolder& host() const { return *host_; }

  private:
    int drive_ = -1;
    std::shared_ptr<HostFolder> host_;
};

// What a folder holds for DOS.
struct DosEntry {
    std::string dosName;  // "PICTURE.PIC"
    std::string hostName; // "picture.pic"
    bool isDirectory = false;
    uint64_t sizeBytes = 0;
    HostTime modified{};
};

// A file named by a DOS path: the folder it is in and its own 8.3 name.
struct DosFileName {
    int drive = DriveC;
    std::vector<std::string> folder;
    std::string name;
};

class DosDrives {
  public:
    // The folder each drive stands on (0 for A:); none is a drive with no disk.
    using Roots = std::array<std::shared_ptr<HostFolder>, 26>;

    explicit DosDrives(Roots roots) : roots_(std::move(roots)) {}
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

    // Free space of a drive in kilobytes (function 36h), from the host's storage.
    std::optional<uint64_t> freeKilobytes(int drive) const;

    // Takes a DOS path to a file apart against the current drive and directories.
    std::optional<DosFileName> fileName(std::string_view path) const;

    // Opens a folder of a drive; an empty DosFolder when it does not exist.
    DosFolder openFolder(int drive, const std::vector<std::string>& parts) const;
    DosFolder openCurrentFolder(int drive) const;

  private:
    Roots roots_;
    std::array<std::vector<std::string>, 26> currentDirectories_{};
    int current_ = DriveC;
};

// Every 8.3 name of a host folder, in name order; a name that several host
// names match (their case differing) appears once.
std::vector<DosEntry> listDosNames(const HostFolder& folder);
// The entry of that 8.3 name by the same rule; its size and time may be left 0.
std::optional<DosEntry> findDosName(const HostFolder& folder, std::string_view dosName);

} // namespace miravelt
