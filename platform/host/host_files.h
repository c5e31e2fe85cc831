#pragma once
// Whole host files read and written by the command-line tools. A file
// written replaces an older one only once it is whole on the disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// At most maxBytes of the file; a larger file gives its first maxBytes. On
// failure nothing and a message naming the file.
std::optional<std::vector<uint8_t>> readHostFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                 std::string& error);

// On failure no file is left behind (an older one stays as it was) and a message names the file.
bool writeHostFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);

} // namespace miravelt
