#pragma once
// The program's command-line options.

#include "platform/host/printer_destinations.h"

#include "app/picture_history.h"
#include "hosts/common/png_export.h"
#include "hosts/common/png_import.h"
#include "hosts/common/window_options.h"
#include "platform/host/printed_page_png.h"

#include <array>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

// A conversion run instead of the editor.
enum class Conversion : uint8_t { None, ToPng, FromPng, Thumbnail };

struct CommandLine {
    bool headless = false;
    // The host folder of each DOS drive named with --drive (0 for A:).
    std::array<std::filesystem::path, 26> drives{};
    Conversion conversion = Conversion::None;
    // The files converted: one with convertTo its output, or any number into outFolder.
    std::vector<std::filesystem::path> convertInputs;
    std::filesystem::path convertTo;
    std::filesystem::path outFolder; // --out DIR
    ExportOptions pngExport;         // --png-scale N, --png-exact
    ImportOptions pngImport;         // --crop, --dither, --background, --bars
    int thumbnailSize = 0;           // --thumbnail IN OUT.png SIZE
    std::filesystem::path script;
    std::filesystem::path display; // empty: the default place
    uint32_t memoryKilobytes = 640;
    std::filesystem::path dataFolder; // empty: the installed one
    PrinterSetting printer;           // a new file for each printout unless given
    // --print-preview FILE.PRN OUT.png: draw a printer stream and end.
    std::filesystem::path previewStream;
    std::filesystem::path previewImage;
    PageShape previewShape = PageShape::TrueProportions; // Dots with --png-exact
    // Host devices behind serial ports 1 to 4; empty: nothing connected.
    std::array<std::filesystem::path, 4> serialDevices{};
    uint16_t mousePort = 0; // 0: no mouse until the System command installs one
    bool undo = false;
    // The picture's history beside the display file, unless --no-history.
    bool keepHistory = true;
    HistoryBounds historyBounds;
    WindowHostOptions window;
    bool showHelp = false;
    bool showVersion = false;
    // A picture file to open (the one argument that is no option); empty: none.
    std::filesystem::path picture;
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// The two lines of usage, shown after a bad option.
std::string usageText();

// Where this run's files are when no option says otherwise, as --help shows them.
struct DefaultPaths {
    std::filesystem::path display;
    std::filesystem::path dataFolder;
};

// All options with their defaults, the keys of the window and the files: the text of --help.
std::string helpText(const DefaultPaths& paths);

} // namespace miravelt
