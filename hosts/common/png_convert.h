#pragma once
// The command-line conversions between picture files and PNG images. Both
// work without a window; on failure they leave no output file.

#include <filesystem>
#include <string>

namespace miravelt {

// The picture as a 720 x 300 indexed PNG in the eight colours, its pixel shape recorded (9:5).
bool pictureToPng(const std::filesystem::path& picture, const std::filesystem::path& png, std::string& error);

// Every pixel of the PNG becomes the nearest of the eight colours; a larger
// image is cut to 720 x 300 from its top-left corner, a smaller one padded with black.
bool pngToPicture(const std::filesystem::path& png, const std::filesystem::path& picture, std::string& error);

} // namespace miravelt
