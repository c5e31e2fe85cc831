#pragma once
// What both hosts do before the program starts: read the options, check the
// script, open the display file, find the program's data folder.

#include "hosts/common/command_line.h"
#include "hosts/headless/script.h"
#include "platform/display_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace miravelt {

// Reads and checks a whole script file; on failure a message naming the line.
bool loadScript(const std::filesystem::path& path, std::vector<ScriptItem>& items, std::string& error);

// The folder of the program's own files: beside the installed program, or the source tree's data folder.
std::filesystem::path findDataFolder(const std::filesystem::path& installed,
                                     const std::filesystem::path& source);

} // namespace miravelt
