#pragma once
// The help pages: fourteen topics read from the help file, each shown as a
// full text page while the picture is hidden.
//
// The help file is lines of 82 bytes: 80 characters shown as they are, then
// two never shown (CR LF). Line n starts at byte 82 n. Topic t is the lines
// firstLine to firstLine + lines - 1 of the HelpTopicTable; 259 lines in all.

#include <array>
#include <cstdint>
#include <string_view>

namespace miravelt {

struct Context;

struct HelpTopic {
    uint16_t firstLine;
    uint16_t lines; // at most 25, one screen
};

inline constexpr int HelpLineBytes = 82;
inline constexpr int HelpLineCharacters = 80;
inline constexpr int HelpFileLines = 259;
inline constexpr int HelpTopics = 14;

// clang-format off
inline constexpr std::array<HelpTopic, HelpTopics> HelpTopicTable = {{
    {0, 25},   // 1  Main
    {25, 9},   // 2  Icons
    {34, 21},  // 3  System
    {55, 13},  // 4  Lines
    {68, 9},   // 5  Erase
    {77, 25},  // 6  Conics
    {102, 25}, // 7  Paint
    {127, 20}, // 8  Text
    {147, 25}, // 9  Block
    {172, 10}, // 10 Zoom
    {182, 25}, // 11 Grid
    {207, 19}, // 12 File
    {226, 24}, // 13 Dump
    {250, 9},  // 14 Quit
}};
// clang-format on

inline constexpr std::string_view HelpFileMissing = "Help file is missing.  Press any key...";

// Shows topic 1 to 14 and waits for a key or button. A help file too short
// for the topic shows blanks for every byte it does not hold.
void showHelpTopic(Context& ctx, int topic);

} // namespace miravelt
