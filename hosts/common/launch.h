#pragma once
// What both hosts need before the program starts: the program's data folder.

#include <filesystem>
#include <string>

namespace miravelt {

// The folder of the program's own files: at `fromProgram` from the running
// program's folder (the installed layout), else at `installed`, else the
// source tree's data folder.
std::filesystem::path findDataFolder(const std::filesystem::path& fromProgram,
                                     const std::filesystem::path& installed,
                                     const std::filesystem::path& source);

// The data folder the run uses: the one given with --data, which must be a
// folder, or else the one found beside the program. False with a message.
bool chooseDataFolder(const std::filesystem::path& given, const std::filesystem::path& found,
                      std::filesystem::path& chosen, std::string& error);

} // namespace miravelt
