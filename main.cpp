// Wires a host to the program: the window, or a headless scripted run.

#include "core/version.h"
#include "hosts/common/command_line.h"
#include "hosts/common/launch.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script_file.h"
#include "hosts/window/window_host.h"
#include "platform/display_file.h"
#include "platform/machine.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace miravelt;
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "miravelt: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    const CommandLine& options = *parsed.options;
    if (options.showHelp || options.showVersion) {
        const std::string version = "MIRAVELT version " + std::string(ProgramVersion) + "\n";
        std::fputs(options.showHelp ? usageText().c_str() : version.c_str(), stdout);
        return 0;
    }

    // The script is checked whole before anything is touched.
    std::vector<ScriptItem> script;
    std::string error;
    if (options.headless && !loadScript(options.script, script, error)) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }

    DisplayFile displayFile;
    if (!displayFile.open(options.display.empty() ? DisplayFile::defaultPath() : options.display, error)) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }

    MachineConfig config;
    config.displayBytes = displayFile.bytes();
    config.freeMemoryKilobytes = options.memoryKilobytes;
    config.programDataFolder = findDataFolder(MIRAVELT_INSTALLED_DATA_DIR, MIRAVELT_SOURCE_DATA_DIR);
    Machine machine(config);

    const int status = options.headless ? runHeadless(machine, std::move(script))
                                        : runWindowHost(machine, options.window);
    displayFile.sync();
    return status;
}
