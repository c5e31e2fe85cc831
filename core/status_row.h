#pragma once
// The menu row while point input waits: the label of the icon under the
// cursor, or the status of the drawing area.

#include "core/text_record.h"

#include <array>
#include <cstdint>
#include <string>

namespace miravelt {

struct Context;

struct IconLabel {
    uint8_t column;
    TextRecord record;
};

// Labels of CommandIndex 3 to 11, the colours and Icons; each command's label
// and its column are in its record (core/command_record.h).
// clang-format off
inline constexpr std::array<IconLabel, 9> StripLabels = {{
    {9, {0x1F, "0-black"}},  {11, {0x09, "1-blue"}},  {14, {0x0A, "2-red"}},   {16, {0x0B, "3-magenta"}},
    {9, {0x0C, "4-green"}},  {11, {0x0D, "5-cyan"}},  {14, {0x0E, "6-yellow"}}, {16, {0x0F, "7-white"}},
    {18, {0x0F, "Icons"}},
}};
// clang-format on

// clang-format off
inline constexpr std::array<TextRecord, 8> ColorNames = {{
    {0x1F, "black"}, {0x09, "blue"}, {0x0A, "red"}, {0x0B, "magenta"},
    {0x0C, "green"}, {0x0D, "cyan"}, {0x0E, "yellow"}, {0x0F, "white"},
}};
// clang-format on

// The 15 characters of the coordinate field for the cursor.
std::string coordinateField(const Context& ctx);

void showIconLabel(Context& ctx);
void showStatusRow(Context& ctx);

} // namespace miravelt
