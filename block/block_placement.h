#pragma once
// What every Block operation shares while the user places its block.

#include "core/command.h"

#include <optional>

namespace miravelt {

struct Context;

// How an operation of the Block menu (or of one of its sub-menus) ended:
// nothing means back to the menu that led to it; a Next means another
// command was chosen during a point request and starts at once.
using BlockOperationEnd = std::optional<Next>;
using BlockOperation = BlockOperationEnd (*)(Context&);

// The first anchor of an operation: an 18 x 10 block with the cursor at its
// top-right corner, shown as the cursor outline.
void placeFirstAnchor(Context& ctx);

// Point request ended with Esc: the outline goes and the menu comes back.
BlockOperationEnd backToMenu(Context& ctx);

// Keeps the Copy and Move source within 273 x 150 pixels (18 words, 150 rows,
// whatever the left edge's bit) by dragging the anchor.
void keepSourceSize(Context& ctx);

} // namespace miravelt
