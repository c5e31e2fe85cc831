#pragma once
// The names the Font item offers: the fonts of the current directory first,
// so that a user's own fonts come before the shipped ones and one of the same
// name shadows the shipped font.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

struct Context;

// Names without their extension. The directory's keep their order; the
// shipped fonts that no directory name shadows follow in name order (the byte
// order of the names); at most 100 in all.
std::vector<std::string> fontListNames(std::span<const std::string> directoryFonts,
                                       std::span<const std::string> shippedFonts);

// Lists the fonts on the menu row and lets the user pick one: the picked
// name with ".FON", or nothing on Esc and when there are none ("No files.
// Press any key...").
std::optional<std::string> pickFontFile(Context& ctx);

// Opens a picked font for reading: the current directory's file of that name,
// else the shipped font. 0 when neither can be opened.
uint16_t openFontFile(Context& ctx, const std::string& name);

} // namespace miravelt
