#pragma once
// A file that replaces another only once it is whole: it is written under a
// temporary name in the same folder, flushed to the disk and then renamed
// over the old name. A save that fails at any step (the folder refuses the
// file, the disk fills up, a write fails, a size limit) removes the
// temporary file and leaves the old file as it was.
//
// The temporary name starts with a dot, so DOS never lists it.

#include <cstdint>
#include <span>
#include <string>

namespace miravelt {

// Whether a commit waits for the file to reach the disk. The user's own files
// (pictures, blocks, patterns, printouts, dumps) do; images made from them for
// a look (conversions to PNG, thumbnails) are left to the system to write, as
// other image converters leave them, so that a run per file does not flush
// the disk twice a file. Either way the file replaces the old one whole.
enum class Durability : uint8_t { FlushedToDisk, LeftToTheSystem };

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ~ReplacementFile() { discard(); }
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&& other) noexcept;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts the replacement of name in the folder (the descriptor is
    // duplicated, the caller keeps its own). False when no file can be made there.
    bool open(int folderFd, const std::string& name);
    bool isOpen() const { return fd_ >= 0; }

    // Writes every byte or fails; after one failure every later write and the commit fail too.
    bool write(std::span<const uint8_t> bytes);

    // Flushes the file to the disk (unless left to the system), renames it
    // over the old name and flushes the folder. On failure the temporary file
    // is removed and false given back.
    bool commit(Durability durability = Durability::FlushedToDisk);

    // Removes the temporary file; the old file stays.
    void discard();

  private:
    int folderFd_ = -1;
    int fd_ = -1;
    std::string temporaryName_;
    std::string name_;
    bool failed_ = false;
};

} // namespace miravelt
