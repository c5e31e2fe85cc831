#pragma once
// The Paint command's menu lines and point prompts.

#include "core/menu_line.h"

#include <string_view>

namespace miravelt::paint_menus {

inline constexpr MenuItem PaintItems[] = {{8, 'R'}, {21, 'B'}, {29, 'S'}, {36, 'M'}, {41, 'P'}};
inline constexpr MenuLine PaintMenu{"Paint:", "  Replacement  Border  Spray  Mix  Pattern", PaintItems};
static_assert(menuLineIsConsistent(PaintMenu));

// Item numbers of the Paint menu.
inline constexpr uint16_t ReplacementItem = 1;
inline constexpr uint16_t BorderItem = 2;
inline constexpr uint16_t SprayItem = 3;
inline constexpr uint16_t MixItem = 4;
inline constexpr uint16_t PatternItem = 5;

inline constexpr std::string_view ColorItems =
    "  0-black  1-blue  2-red  3-magenta  4-green  5-cyan  6-yellow  7-white";

// Item i is colour i - 1.
inline constexpr MenuItem BorderColorItems[] = {{9, '0'},  {18, '1'}, {26, '2'}, {33, '3'},
                                                {44, '4'}, {53, '5'}, {61, '6'}, {71, '7'}};
inline constexpr MenuLine BorderMenu{"Border:", ColorItems, BorderColorItems};
static_assert(menuLineIsConsistent(BorderMenu));

// The Mix line is shown with # as 1 for the first colour and 2 for the second.
inline constexpr MenuItem MixColorItems[] = {{8, '0'},  {17, '1'}, {25, '2'}, {32, '3'},
                                             {43, '4'}, {52, '5'}, {60, '6'}, {70, '7'}};
inline constexpr MenuLine MixMenus[2] = {{"Mix 1:", ColorItems, MixColorItems},
                                         {"Mix 2:", ColorItems, MixColorItems}};
static_assert(menuLineIsConsistent(MixMenus[0]) && menuLineIsConsistent(MixMenus[1]));

inline constexpr std::string_view ReplacementPrompt = "Replacement paint";
inline constexpr std::string_view BorderPrompt = "Border paint";
inline constexpr std::string_view SprayPrompt = "Spray paint with current color";
inline constexpr std::string_view PatternPrompt = "Paint pattern";

} // namespace miravelt::paint_menus
