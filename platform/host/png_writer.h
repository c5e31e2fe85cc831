#pragma once
// Writes a screen frame (0xAARRGGBB pixels) as a PNG file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

enum class PngEffort : uint8_t { Smallest, Quickest };

// The PNG file's bytes; nothing when the frame is smaller than width x height.
// Quickest spends the least time compressing (for thumbnails, made while a user waits).
std::optional<std::vector<uint8_t>> encodePng(std::span<const uint32_t> pixels, int width, int height,
                                              PngEffort effort = PngEffort::Smallest);

// Encodes and writes the file whole (see writeFileReplacing); on failure `error` says why.
bool writePng(const std::filesystem::path& path, std::span<const uint32_t> pixels, int width, int height,
              std::string& error);
inline bool writePng(const std::filesystem::path& path, std::span<const uint32_t> pixels, int width,
                     int height) {
    std::string ignored;
    return writePng(path, pixels, width, height, ignored);
}

} // namespace miravelt
