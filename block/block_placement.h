#pragma once
// What every Block operation shares while the user places its block.

#include "core/menu_command.h"

namespace miravelt {

struct Context;

// The first anchor of an operation: an 18 x 10 block with the cursor at its
// top-right corner, shown as the cursor outline.
void placeBlockFirstAnchor(Context& ctx);

// Point request ended with Esc: the outline goes and the menu comes back.
ItemEnd backToMenu(Context& ctx);

// Keeps the Copy and Move source within 273 x 150 pixels (18 words, 150 rows,
// whatever the left edge's bit) by dragging the anchor.
void keepSourceSize(Context& ctx);

} // namespace miravelt
