#pragma once
// The fonts shipped in data/fonts, each converted from a file of Debian's
// hershey-fonts-data package (/usr/share/hershey-fonts). The Font item lists
// them in name order, so the names put a plain Latin font, BLOCK, first.

#include <array>
#include <string_view>

namespace miravelt::hershey {

struct ShippedFont {
    std::string_view jhfName;  // in the package's folder
    std::string_view fontName; // the .FON file, an upper-case DOS name
    std::string_view style;
};

// clang-format off
inline constexpr std::array<ShippedFont, 12> ShippedFonts = {{
    {"rowmans.jhf",   "BLOCK.FON",    "Block letters (Roman, simplex)"},
    {"rowmand.jhf",   "BLOCKB.FON",   "Block letters, bold (Roman, duplex)"},
    {"rowmant.jhf",   "ROMAN.FON",    "Roman, with serifs (triplex)"},
    {"timesi.jhf",    "ITALIC.FON",   "Italic"},
    {"timesib.jhf",   "ITALICB.FON",  "Italic, bold"},
    {"scripts.jhf",   "SCRIPT.FON",   "Script"},
    {"scriptc.jhf",   "SCRIPTC.FON",  "Script, complex"},
    {"gothiceng.jhf", "GOTHIC.FON",   "Gothic, English"},
    {"gothicger.jhf", "FRAKTUR.FON",  "Gothic, German"},
    {"gothicita.jhf", "ROTUNDA.FON",  "Gothic, Italian"},
    {"greeks.jhf",    "GREEK.FON",    "Greek"},
    {"cyrillic.jhf",  "CYRILLIC.FON", "Cyrillic"},
}};
// clang-format on

} // namespace miravelt::hershey
