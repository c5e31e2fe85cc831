#pragma once
// One Hershey font file converted to a font file of the program.

#include "tools/hershey_to_fon/glyph_fitting.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt::hershey {

// The font file's bytes, or nothing with the reason in error.
std::optional<std::vector<uint8_t>> convertJhf(std::string_view jhfText, std::string& error,
                                               const FitSettings& settings = {});

// Reads the .jhf file and writes the .FON file; gives back a line on the
// strokes used, or nothing with the reason in error (no file is left then).
std::optional<std::string> convertFontFile(const std::filesystem::path& jhf, const std::filesystem::path& fon,
                                           std::string& error);

} // namespace miravelt::hershey
