#pragma once
// The artwork of the icon bar, 22 pixel rows high: the colour and paint boxes
// with the colour swatches at its left, then the command icons.

#include <array>
#include <string_view>

namespace miravelt {

inline constexpr int IconWidth = 40, IconHeight = 22, CommandIconCount = 14;

// One row a string, one colour digit '0' to '7' a pixel.
using IconArt = std::array<std::string_view, IconHeight>;
using IconArt160 = std::array<std::string_view, IconHeight>;

// Icons, System, Lines, Erase, Conics, Paint, Text, Block, Zoom, Grid, File, Dump, Help, Quit.
const std::array<IconArt, CommandIconCount>& commandIconArtwork();
// Columns 0 to 159 of the bar.
const IconArt160& leftBarArtwork();

} // namespace miravelt
