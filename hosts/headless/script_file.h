#pragma once
// Reading a script file for the headless host.

#include "hosts/headless/script.h"

#include <filesystem>
#include <string>
#include <vector>

namespace miravelt {

// Reads and checks a whole script file; on failure a message naming the line.
bool loadScript(const std::filesystem::path& path, std::vector<ScriptItem>& items, std::string& error);

} // namespace miravelt
