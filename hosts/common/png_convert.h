#pragma once
// The command-line conversions between MIRAVELT files and PNG images:
// --to-png and --from-png, one file or many into a folder. The kind of file
// (picture, block or pattern) comes from its name. Neither needs a window;
// a conversion that fails leaves no output file.

#include "hosts/common/png_export.h"
#include "hosts/common/png_import.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace miravelt {

struct ConvertOutcome {
    bool done = false;
    std::string error;
    std::vector<std::string> warnings;
};

// A .PIC, .BLK or .PAT file written as a PNG.
ConvertOutcome convertToPng(const std::filesystem::path& file, const std::filesystem::path& png,
                            const ExportOptions& options);
// A PNG written as the kind of file the output's name says.
ConvertOutcome convertFromPng(const std::filesystem::path& png, const std::filesystem::path& file,
                              const ImportOptions& options);

enum class ConvertDirection : uint8_t { ToPng, FromPng };

// Where each of several inputs goes in an output folder: NAME.PIC to
// NAME.PIC.png, and back; a PNG whose name without .png has no kind of its
// own gives a picture, photo.png to photo.PIC.
std::filesystem::path batchOutputName(ConvertDirection direction, const std::filesystem::path& input);

struct ConvertJob {
    ConvertDirection direction = ConvertDirection::ToPng;
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;    // with one input and no folder
    std::filesystem::path outFolder; // --out DIR: every input into it
    ExportOptions exportOptions;
    ImportOptions importOptions;
};

// Runs the job: warnings and failures on `err`, and into a folder one line
// for each file written on `out`. The exit status: 0, or 2 when any file failed
// (the others still done).
int runConversion(const ConvertJob& job, std::FILE* out, std::FILE* err);

} // namespace miravelt
