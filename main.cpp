// Wires a host to the program: the window, or a headless scripted run.

#include "core/version.h"
#include "hosts/common/command_line.h"
#include "hosts/common/launch.h"
#include "hosts/common/png_convert.h"
#include "hosts/common/print_preview.h"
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

    if (!options.previewStream.empty()) return runPrintPreview(options.previewStream, options.previewImage);

    std::string error;
    if (options.conversion != Conversion::None) {
        const bool done = options.conversion == Conversion::ToPng
                              ? pictureToPng(options.convertFrom, options.convertTo, error)
                              : pngToPicture(options.convertFrom, options.convertTo, error);
        if (!done) std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return done ? 0 : 2;
    }

    // The script is checked whole before anything is touched.
    std::vector<ScriptItem> script;
    if (options.headless && (!loadScript(options.script, script, error) ||
                             !checkScriptLines(script, options.serialDevices, error))) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }

    std::filesystem::path dataFolder;
    if (!chooseDataFolder(options.dataFolder,
                          findDataFolder(MIRAVELT_INSTALLED_DATA_DIR, MIRAVELT_SOURCE_DATA_DIR), dataFolder,
                          error)) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }

    // Host serial lines are opened before anything is touched, so that a
    // device that cannot be had ends the start at once.
    SerialLines serialLines;
    for (int port = 1; port <= SerialPortCount; ++port) {
        const auto& device = options.serialDevices[static_cast<std::size_t>(port - 1)];
        if (!device.empty() && !serialLines.connect(port, device, error)) {
            std::fprintf(stderr, "miravelt: %s\n", error.c_str());
            return 2;
        }
    }

    DisplayFile displayFile;
    if (!displayFile.open(options.display.empty() ? DisplayFile::defaultPath() : options.display, error)) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }
    if (!displayFile.notice().empty()) std::fprintf(stderr, "miravelt: %s\n", displayFile.notice().c_str());

    MachineConfig config;
    config.displayBytes = displayFile.bytes();
    config.marksBytes = displayFile.marksBytes();
    config.freeMemoryKilobytes = options.memoryKilobytes;
    config.programDataFolder = dataFolder;
    config.driveFolders = options.drives;
    config.printer = printerSinkFactory(options.printer, {});
    // Port 1 is always installed; the others exactly when a line is connected.
    config.fittedSerialPorts = static_cast<uint16_t>(0x0100 | serialLines.portBits());
    config.serialLines = &serialLines;
    Machine machine(config);

    const ProgramStart start{options.mousePort, options.undo};
    WindowHostOptions window;
    window.start = start;
    const int status = options.headless ? runHeadless(machine, std::move(script), start,
                                                      {displayFile.identity(), displayFile.marksIdentity()})
                                        : runWindowHost(machine, window);
    displayFile.sync();
    return status;
}
