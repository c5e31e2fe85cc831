#pragma once
// What point input can choose: the two information boxes, the eight colours,
// Icons and the thirteen commands, by their place in the strip.

#include <array>
#include <cstdint>

namespace miravelt {

enum class CommandIndex : uint8_t {
    None = 0,
    ColorBox = 1, // the current colour's box
    PaintBox = 2, // the paint pattern's box
    Color0 = 3,
    Color1 = 4,
    Color2 = 5,
    Color3 = 6,
    Color4 = 7,
    Color5 = 8,
    Color6 = 9,
    Color7 = 10,
    Icons = 11,
    System = 12,
    Lines = 13,
    Erase = 14,
    Conics = 15,
    Paint = 16,
    Text = 17,
    Block = 18,
    Zoom = 19,
    Grid = 20,
    File = 21,
    Dump = 22,
    Help = 23,
    Quit = 24,
};

inline constexpr int CommandCount = 13; // System to Quit

constexpr int indexNumber(CommandIndex i) { return static_cast<int>(i); }
constexpr CommandIndex commandIndexOf(int number) { return static_cast<CommandIndex>(number); }

constexpr bool isCommand(CommandIndex i) { return i >= CommandIndex::System && i <= CommandIndex::Quit; }
constexpr bool isColor(CommandIndex i) { return i >= CommandIndex::Color0 && i <= CommandIndex::Color7; }
constexpr uint8_t colorOf(CommandIndex i) {
    return static_cast<uint8_t>(indexNumber(i) - indexNumber(CommandIndex::Color0));
}
// 0 for System to 12 for Quit: the command's row in the command table and its icon.
constexpr int commandNumber(CommandIndex i) { return indexNumber(i) - indexNumber(CommandIndex::System); }

struct CommandKey {
    char key;
    CommandIndex index;
};

// The keys of point input that choose a colour or Icons; each command's key is
// in its record (core/command_record.h).
// clang-format off
inline constexpr std::array<CommandKey, 9> StripKeys = {{
    {'0', CommandIndex::Color0},     {'1', CommandIndex::Color1}, {'2', CommandIndex::Color2},
    {'3', CommandIndex::Color3},     {'4', CommandIndex::Color4}, {'5', CommandIndex::Color5},
    {'6', CommandIndex::Color6},     {'7', CommandIndex::Color7},
    {'I', CommandIndex::Icons},
}};
// clang-format on

} // namespace miravelt
