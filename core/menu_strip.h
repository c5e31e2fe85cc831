#pragma once
// Showing and hiding the menu strip, the icon bar picture, the colour choice,
// the highlighted command icon and the Icons command.

#include <cstdint>

namespace miravelt {

struct Context;

// Shows the strip; only while it is hidden. The rows under it go to the save area.
void saveMenuStrip(Context& ctx);
// Hides the strip; only while it is shown. The saved rows come back.
void restoreMenuStrip(Context& ctx);
// Shows the strip if it is hidden.
void showStripIfHidden(Context& ctx);
bool stripIsShown(const Context& ctx);

// Copies the icon bar picture onto the screen when the strip is shown.
void refreshIconBar(Context& ctx);

void selectColor(Context& ctx, uint8_t color);
void toggleCommandIcon(Context& ctx);
void iconsCommand(Context& ctx);

// Paints the icon bar picture from its artwork (the state before any colour is chosen).
void buildIconBarImage(Context& ctx);

// Sets or clears the bits of one pixel of the icon bar picture.
void setIconBarPixel(Context& ctx, int x, int row, uint8_t color);

} // namespace miravelt
