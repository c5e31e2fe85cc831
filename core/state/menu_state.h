#pragma once
// The menu on display and the item the user is on.

#include <array>
#include <cstdint>

namespace miravelt {

inline constexpr int MaxMenuItems = 12;

struct MenuState {
    uint16_t itemCount = 0;
    std::array<uint16_t, MaxMenuItems> itemColumns{};
    int menuRowCell = 0; // text cell of column 0 of the row the menu was written to
    uint16_t currentItem = 1;
    int16_t mouseAccumulator = 0;
};

} // namespace miravelt
