#pragma once
// What both hosts need before the program starts: the program's data folder.

#include <filesystem>

namespace miravelt {

// The folder of the program's own files: beside the installed program, or the source tree's data folder.
std::filesystem::path findDataFolder(const std::filesystem::path& installed,
                                     const std::filesystem::path& source);

} // namespace miravelt
