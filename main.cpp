// Wires a host to the program: the window, or a headless scripted run.

#include "core/version.h"
#include "hosts/common/command_line.h"
#include "hosts/common/failed_start.h"
#include "hosts/common/launch.h"
#include "hosts/common/open_picture.h"
#include "hosts/common/png_convert.h"
#include "hosts/common/print_preview.h"
#include "hosts/common/run_history.h"
#include "hosts/common/thumbnail.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script_file.h"
#include "hosts/window/message_box.h"
#include "hosts/window/video_session.h"
#include "hosts/window/window_host.h"
#include "platform/host/display_file.h"
#include "platform/host/posix_folder.h"
#include "platform/host/serial_lines.h"
#include "platform/machine.h"

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char** argv) {
    using namespace miravelt;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "miravelt: %s\n%s", parsed.error.c_str(), usageText().c_str());
        if (argumentsMeanWindow(args)) showFailedStartBox(parsed.error);
        return 2;
    }
    const CommandLine& options = *parsed.options;
    // A window run that cannot start says why in a message box too, when started from the desktop.
    auto refuseStart = [window = !options.headless](const std::string& message, int status = 2) {
        if (window)
            reportFailedStart(message);
        else
            std::fprintf(stderr, "miravelt: %s\n", message.c_str());
        return status;
    };
    const std::filesystem::path installedData =
        findDataFolder(MIRAVELT_INSTALLED_DATA_DIR, MIRAVELT_SOURCE_DATA_DIR);
    if (options.showHelp) {
        std::fputs(helpText({DisplayFile::defaultPath(), installedData}).c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("MIRAVELT version %.*s\n", static_cast<int>(ProgramVersion.size()),
                    ProgramVersion.data());
        return 0;
    }

    if (!options.previewStream.empty())
        return runPrintPreview(options.previewStream, options.previewImage, options.previewShape);

    if (options.conversion == Conversion::Thumbnail)
        return runThumbnail(options.convertInputs.front(), options.convertTo, options.thumbnailSize, stderr);
    if (options.conversion != Conversion::None)
        return runConversion(
            {options.conversion == Conversion::ToPng ? ConvertDirection::ToPng : ConvertDirection::FromPng,
             options.convertInputs, options.convertTo, options.outFolder, options.pngExport,
             options.pngImport},
            stdout, stderr);

    std::string error;

    // The script is checked whole before anything is touched.
    std::vector<ScriptItem> script;
    if (options.headless && (!loadScript(options.script, script, error) ||
                             !checkScriptLines(script, options.serialDevices, error))) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }

    std::filesystem::path dataFolder;
    if (!chooseDataFolder(options.dataFolder, installedData, dataFolder, error)) return refuseStart(error);

    // Host serial lines are opened before anything is touched, so that a
    // device that cannot be had ends the start at once.
    SerialLines serialLines;
    for (int port = 1; port <= SerialPortCount; ++port) {
        const auto& device = options.serialDevices[static_cast<std::size_t>(port - 1)];
        if (!device.empty() && !serialLines.connect(port, device, error)) return refuseStart(error);
    }

    // A picture given on the command line is read and checked before its display file is made.
    std::optional<OpenedPicture> picture;
    std::optional<std::vector<uint8_t>> pictureImage;
    if (!options.picture.empty()) {
        picture = locatePicture(options.picture, DisplayFile::defaultPath().parent_path(), error);
        if (picture && !picture->resumed) pictureImage = readOpenedPicture(*picture, error);
        if (!picture || (!picture->resumed && !pictureImage)) return refuseStart(error);
    }

    // So is the display: a run that cannot show its window leaves no display file.
    std::unique_ptr<VideoSession> video;
    if (!options.headless && !(video = VideoSession::start(options.window.presenter, error)))
        return refuseStart(error, NoDisplayStatus);

    DisplayFile displayFile;
    const std::filesystem::path displayPath = picture                   ? picture->display
                                              : options.display.empty() ? DisplayFile::defaultPath()
                                                                        : options.display;
    if (!displayFile.open(displayPath, error)) return refuseStart(error);
    if (!displayFile.notice().empty()) std::fprintf(stderr, "miravelt: %s\n", displayFile.notice().c_str());
    // A picture opened the first time is loaded as Replace would; opened again, its display resumes.
    if (pictureImage) storeOpenedPicture(*pictureImage, displayFile.bytes());

    MachineConfig config;
    config.displayBytes = displayFile.bytes();
    config.marksBytes = displayFile.marksBytes();
    config.freeMemoryKilobytes = options.memoryKilobytes;
    config.programData = openPosixFolder(dataFolder);
    auto driveFolders = options.drives;
    if (picture) driveFolders[DriveC] = picture->folder;
    // C: is the current directory unless the command line or a picture names its folder.
    std::error_code noCurrent;
    if (driveFolders[DriveC].empty()) driveFolders[DriveC] = std::filesystem::current_path(noCurrent);
    for (std::size_t drive = 0; drive < driveFolders.size(); ++drive)
        config.drives[drive] = openPosixFolder(driveFolders[drive]);
    config.printer = printerSinkFactory(options.printer);
    // Port 1 is always installed; the others exactly when a line is connected.
    config.fittedSerialPorts = static_cast<uint16_t>(0x0100 | serialLines.portBits());
    config.serialLines = &serialLines;
    Machine machine(config);

    ProgramStart start{options.mousePort, options.undo, {}};
    // The picture's history beside the display file; without it the run goes on.
    std::unique_ptr<RunHistory> history;
    if (options.keepHistory) {
        std::string message;
        history = openRunHistory(displayPath, options.historyBounds, message);
        if (!message.empty()) std::fprintf(stderr, "miravelt: %s\n", message.c_str());
        if (history) start.history = &history->history;
    }
    WindowHostOptions window = options.window;
    if (picture) {
        start.pictureName = picture->dosName;
        if (picture->dosName.empty())
            std::fprintf(stderr,
                         "miravelt: %s is not a DOS name (8 letters, a dot and 3); File, Picture, Save "
                         "asks for one\n",
                         picture->file.filename().c_str());
        window.title = windowTitle(picture->file.filename().string());
    }
    window.start = start;
    const int status = video ? runWindowHost(*video, machine, window)
                             : runHeadless(machine, std::move(script), start,
                                           {displayFile.identity(), displayFile.marksIdentity()});
    displayFile.sync();
    return status;
}
