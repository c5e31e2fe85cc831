#pragma once
// Whole host files, read and written for the command-line tools, the
// headless host's dumps and the printer's files: written whole (see
// ReplacementFile), so that a reader or a crash half-way never sees half a
// file; and whether two paths name the same file, links included.

#include "platform/host/replacement_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file a path names, after every symbolic link; nothing when there is none.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
std::optional<FileIdentity> identityOf(int fd);

// Writes the bytes as the whole new content of the file. A regular file (or a
// new one) is replaced at once by rename, keeping its permissions; a symbolic
// link is followed to its file; anything else (a device, a pipe, whatever
// lies under /dev/ or /proc/, such as /dev/stdout) is written into directly. On failure the old file is
// untouched and `error` says why (without the path).
bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error,
                        Durability durability = Durability::FlushedToDisk);

// At most maxBytes of a plain file; a larger file gives its first maxBytes. On
// failure nothing and a message naming the file.
std::optional<std::vector<uint8_t>> readHostFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                 std::string& error);

// writeFileReplacing, with a message that names the file.
bool writeHostFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error,
                   Durability durability = Durability::FlushedToDisk);

} // namespace miravelt
