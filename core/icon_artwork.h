#pragma once
// The artwork of the icon bar, 22 pixel rows high: the colour and paint boxes
// with the colour swatches at its left, then Icons; the commands' icons follow.

#include <array>
#include <string_view>

namespace miravelt {

inline constexpr int IconWidth = 40, IconHeight = 22;

// One row a string, one colour digit '0' to '7' a pixel.
using IconArt = std::array<std::string_view, IconHeight>;
using IconArt160 = std::array<std::string_view, IconHeight>;

// The icon of Icons, the first after the colours; each command's icon is in
// its record (core/command_record.h).
const IconArt& iconsIconArtwork();

// A row of artwork is its full width of colour digits.
constexpr bool iconArtIsWellFormed(const IconArt& art) {
    for (std::string_view row : art) {
        if (row.size() != static_cast<std::size_t>(IconWidth)) return false;
        for (char c : row)
            if (c < '0' || c > '7') return false;
    }
    return true;
}
// Columns 0 to 159 of the bar.
const IconArt160& leftBarArtwork();

} // namespace miravelt
