#pragma once
// Reading a script file for the headless host.

#include "hosts/headless/script.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace miravelt {

// Reads and checks a whole script: a file, a pipe, or standard input for "-".
// On failure a message naming the line.
bool loadScript(const std::filesystem::path& path, std::vector<ScriptItem>& items, std::string& error);

// A script that reads a serial port's host line needs that line (one device
// path a port, empty for none); on failure a message naming the port.
bool checkScriptLines(const std::vector<ScriptItem>& items,
                      const std::array<std::filesystem::path, 4>& serialDevices, std::string& error);

} // namespace miravelt
