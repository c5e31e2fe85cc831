#pragma once
// The names the Font item offers: the fonts of the current directory first,
// so that a user's own fonts come before the shipped ones and one of the same
// name shadows the shipped font.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

inline constexpr std::size_t MaxFontListNames = 100;

// Names without their extension. The directory's keep their order; the
// shipped fonts that no directory name shadows follow in name order (the byte
// order of the names); at most 100 in all.
std::vector<std::string> fontListNames(std::span<const std::string> directoryFonts,
                                       std::span<const std::string> shippedFonts);

} // namespace miravelt
