#pragma once
// The eight colours by name, for the options that take a colour.

#include <cstdint>
#include <optional>
#include <string_view>

namespace miravelt {

// black, blue, red, magenta, green, cyan, yellow, white: colour numbers 0 to 7.
const char* colorName(int colorNumber);
// A name or a digit 0 to 7: the colour number.
std::optional<uint8_t> colorNumberOfName(std::string_view text);
// The same, or #RRGGBB: the colour as 0xRRGGBB.
std::optional<uint32_t> rgbOfName(std::string_view text);

} // namespace miravelt
