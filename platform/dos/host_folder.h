#pragma once
// What a DOS drive stands on: a folder that the host lends the machine (a
// folder on the disk, one in the browser's storage, one in memory). DOS asks
// a folder only for names, never for paths: every name it hands back came
// from the folder's own listing, and a folder opened from another one stays
// on the same drive, so that nothing DOS does leaves the drive's folder.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// A moment in the host's local time, as DOS keeps dates.
struct HostTime {
    int year = 1980;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// One name of a folder: a plain file or a folder (a link counts as what it
// leads to while that is on the drive; anything else is not listed).
struct HostEntry {
    std::string name;
    bool isFolder = false;
    uint64_t sizeBytes = 0;
    HostTime modified{};
};

// A plain file open for reading.
class HostReader {
  public:
    virtual ~HostReader() = default;
    // Reads up to into.size() bytes; fewer only at the end of the file or when
    // the read failed, which failed() then tells.
    virtual std::size_t read(std::span<uint8_t> into) = 0;
    // Moves to a byte offset from the start; false when it cannot.
    virtual bool seek(uint64_t offset) = 0;
    virtual bool failed() const = 0;
};

// A file that replaces the one of its name only once it is whole: until
// commit() the old file stays as it was, and a writer dropped without a
// commit leaves nothing behind.
class HostWriter {
  public:
    virtual ~HostWriter() = default;
    // Writes every byte or fails; after one failure every later write and the commit fail too.
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // Makes the file whole under its name; false (the old file kept) when that fails.
    virtual bool commit() = 0;
};

class HostFolder {
  public:
    virtual ~HostFolder() = default;
    // Every file and folder in it, in any order.
    virtual std::vector<HostEntry> list() const = 0;
    // The same entries, whose sizes and times may be left 0: what finding one
    // by its name needs, which a folder may give without looking at each.
    virtual std::vector<HostEntry> namedEntries() const { return list(); }
    // A folder in it; nothing when there is none of that name.
    virtual std::unique_ptr<HostFolder> openFolder(const std::string& name) const = 0;
    // A plain file in it for reading; nothing for a folder, a device or a pipe.
    virtual std::unique_ptr<HostReader> openFile(const std::string& name) const = 0;
    // A new content for the file of that name (see HostWriter); nothing when
    // the folder takes no file.
    virtual std::unique_ptr<HostWriter> createFile(const std::string& name) = 0;
    virtual bool removeFile(const std::string& name) = 0;
    // Free space of the storage the folder is on, in kilobytes.
    virtual std::optional<uint64_t> freeKilobytes() const = 0;
};

} // namespace miravelt
