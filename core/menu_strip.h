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

// The strip hidden for as long as this lives, so that work on the whole
// picture finds the rows under it in the planes; a strip hidden already
// stays so. When it goes out of scope, or at end() where the strip must be
// back before a later step, the strip is shown: always (Then::Shown), or
// only if it was shown before (Then::AsItWas).
class StripAside {
  public:
    enum class Then : uint8_t { Shown, AsItWas };
    explicit StripAside(Context& ctx, Then then = Then::Shown);
    ~StripAside() { end(); }
    StripAside(const StripAside&) = delete;
    StripAside& operator=(const StripAside&) = delete;

    void end();

  private:
    Context& ctx_;
    bool showAtEnd_;
};

// The strip shown for as long as this lives; one that was hidden is hidden
// again when it goes out of scope.
class StripShown {
  public:
    explicit StripShown(Context& ctx);
    ~StripShown();
    StripShown(const StripShown&) = delete;
    StripShown& operator=(const StripShown&) = delete;

  private:
    Context& ctx_;
    bool hideAtEnd_;
};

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
