#pragma once
// The command-line conversions between picture files and PNG images. Both
// work without a window; on failure they leave no output file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// The picture as a 720 x 300 indexed PNG in the eight colours, its pixel shape recorded (9:5).
bool pictureToPng(const std::filesystem::path& picture, const std::filesystem::path& png, std::string& error);

// Every pixel of the PNG becomes the nearest of the eight colours; a larger
// image is cut to 720 x 300 from its top-left corner, a smaller one padded with black.
bool pngToPicture(const std::filesystem::path& png, const std::filesystem::path& picture, std::string& error);

// The same from a PNG file in memory to the bytes of the picture file; nothing and a message when
// the image cannot be read.
std::optional<std::vector<uint8_t>> pictureOfPng(std::span<const uint8_t> png, std::string& error);

} // namespace miravelt
