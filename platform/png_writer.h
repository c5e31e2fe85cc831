#pragma once
// Writes a screen frame (0xAARRGGBB pixels) as a PNG file.

#include <cstdint>
#include <filesystem>
#include <span>

namespace miravelt {

bool writePng(const std::filesystem::path& path, std::span<const uint32_t> pixels, int width, int height);

} // namespace miravelt
