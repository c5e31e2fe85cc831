#pragma once
// The frame of every command with a menu: the undo snapshot, the icon, the
// strip, the menu, and each item's handler, until Esc or another command.

#include "core/command.h"
#include "core/menu_line.h"

#include <optional>
#include <span>

namespace miravelt {

// How an item ended: nothing means back to the menu that led to it, on the
// item that was chosen; a Next says where control goes now (handOver when
// point input ended on another command, leaveCommand to leave as Esc does).
using ItemEnd = std::optional<Next>;
using ItemHandler = ItemEnd (*)(Context&);

enum class Snapshot : uint8_t { Take, None };

struct MenuCommand {
    CommandIndex index;
    const MenuLine& menu;
    // Menu item i is handled by entry i - 1; a null entry shows the menu again.
    std::span<const ItemHandler> items;
    // A command that changes the picture takes one snapshot when it starts:
    // all it does until it is left is one undo step.
    Snapshot snapshot = Snapshot::Take;
};

Next runMenuCommand(Context& ctx, const MenuCommand& command);

// A menu below a command's own, shown until Esc: it starts on its first item,
// Esc (nothing) goes back to the menu that led to it, and an item that ends
// with nothing comes back to this menu on that item.
ItemEnd runSubMenu(Context& ctx, const MenuLine& menu, std::span<const ItemHandler> items);
// The same with one handler for every item, told which item was chosen.
using NumberedItemHandler = ItemEnd (*)(Context&, uint16_t item);
ItemEnd runSubMenu(Context& ctx, const MenuLine& menu, NumberedItemHandler runItem);

} // namespace miravelt
