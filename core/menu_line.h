#pragma once
// One-line menus, number prompts and messages on the menu row.

#include <cstdint>
#include <span>
#include <string_view>

namespace miravelt {

struct Context;

struct MenuItem {
    uint16_t column; // menu row column where the item's word begins
    uint16_t key;    // its capital letter or digit
};

// A menu: the title, then the items part in which every item is one word
// preceded by two spaces.
struct MenuLine {
    std::string_view title;
    std::string_view items;
    std::span<const MenuItem> itemTable;
};

// True when every column points at the start of its word, in order, every key
// is its word's first character, and the line fits the row.
constexpr bool menuLineIsConsistent(const MenuLine& menu) {
    const std::size_t length = menu.title.size() + menu.items.size();
    if (length > 80 || menu.itemTable.empty()) return false;
    auto at = [&](std::size_t i) {
        return i < menu.title.size() ? menu.title[i] : menu.items[i - menu.title.size()];
    };
    std::size_t words = 0;
    std::size_t i = menu.title.size();
    while (i < length) {
        if (i + 2 >= length || at(i) != ' ' || at(i + 1) != ' ' || at(i + 2) == ' ') return false;
        i += 2;
        if (words >= menu.itemTable.size()) return false;
        const MenuItem& item = menu.itemTable[words];
        char first = at(i);
        if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 32);
        if (item.column != i || item.key != static_cast<uint16_t>(first)) return false;
        ++words;
        while (i < length && at(i) != ' ') ++i;
    }
    return words == menu.itemTable.size();
}

void showMenuLine(Context& ctx, const MenuLine& menu);
// Lets the user choose from the menu on display, starting on CurrentItem;
// the result in CurrentItem, 0 for Esc.
void chooseMenuItem(Context& ctx, std::span<const MenuItem> items);
// showMenuLine then chooseMenuItem; gives back CurrentItem.
uint16_t showAndChoose(Context& ctx, const MenuLine& menu);

uint16_t readMenuInput(Context& ctx);
uint16_t readNumberInput(Context& ctx);

struct NumberPrompt {
    std::string_view prompt;
    int digits; // 2 or 3
    int minimum;
    int maximum;
    int step;
    bool wraps;
};
// Steps a value with Up and Down; Enter stores it and gives true, Esc gives false.
bool readNumber(Context& ctx, const NumberPrompt& prompt, uint16_t& value);

// Shows a message; texts ending in "Press any key..." wait for a key or button.
void showMessage(Context& ctx, std::string_view text);

} // namespace miravelt
