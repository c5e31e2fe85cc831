#pragma once
// Hershey glyphs as the .jhf files of the hershey-fonts-data package hold them.
//
// One record a glyph, for the characters from the space (20h) on:
//
//   columns   content
//   0 - 4     the glyph's number (ignored)
//   5 - 7     P, the number of coordinate pairs that follow, the margins included
//   8 - 9     the left and the right margin
//   10 ...    P - 1 pairs x, y; the pair " R" lifts the pen
//
// A coordinate is its character's code minus that of "R" (so "R" is 0), x to
// the right and y downwards. Capitals stand from y -12 to the baseline at y 9.
// A record may run on over the next lines; line breaks inside it are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt::hershey {

struct HersheyPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const HersheyPoint&, const HersheyPoint&) = default;
};

using Polyline = std::vector<HersheyPoint>;

struct HersheyGlyph {
    int left = 0;
    int right = 0;
    std::vector<Polyline> strokes; // each drawn without lifting the pen
};

inline constexpr int HersheyBaseline = 9;
inline constexpr int HersheyCapitalTop = -12;

struct ParsedGlyphs {
    std::vector<HersheyGlyph> glyphs; // glyph i is character 20h + i
    std::optional<std::string> error; // what was wrong, and in which record
};

ParsedGlyphs parseJhf(std::string_view text);

} // namespace miravelt::hershey
