#pragma once
// The program's command-line options.

#include "hosts/window/window_options.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

struct CommandLine {
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path display; // empty: the default place
    uint32_t memoryKilobytes = 640;
    WindowHostOptions window;
    bool showHelp = false;
    bool showVersion = false;
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

} // namespace miravelt
