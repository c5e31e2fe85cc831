#pragma once
// Saves the screen as a PNG file named after the time, never over an
// existing file.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>

namespace miravelt {

// miravelt-YYYYmmdd-HHMMSS.png in the folder, with -2, -3 ... added while
// that name is taken.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder, std::time_t when);

// The picture (width x height pixels, 0xAARRGGBB) as a new file in the
// folder: the path written, or nothing when the file could not be written.
std::optional<std::filesystem::path> saveScreenshot(const std::filesystem::path& folder,
                                                    std::span<const uint32_t> pixels, int width, int height);

} // namespace miravelt
