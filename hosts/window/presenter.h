#pragma once
// Puts the rendered screen into the window, scaled to the largest 4:3 view
// that fits and letterboxed with black. Two ways:
//
//   Surface  scaled in software into the window's own pixels (on a local X
//            server an image shared with it, sent a band of rows at a time),
//            and only the changed rows sent to the display server; no graphics
//            stack is loaded (the default: the faster, and the smaller by far)
//   Gl       through SDL's accelerated renderer, the frame as a texture
//            scaled by the graphics card (or by Mesa's software GL)

#include "hosts/common/view_geometry.h"
#include "hosts/common/window_options.h"
#include "platform/video/screen_changes.h"
#include "platform/video/screen_scaler.h"

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

namespace miravelt {

class Presenter {
  public:
    // Null, with the reason in `error`, when the window cannot be drawn into.
    static std::unique_ptr<Presenter> create(PresenterKind kind, SDL_Window* window, ScreenFilter filter,
                                             std::string& error);
    // What the window must be created with for this way of presenting.
    static Uint32 windowFlags(PresenterKind kind);
    // Hints SDL must have before its video starts.
    static void setHints(PresenterKind kind);

    virtual ~Presenter() = default;

    // Shows the frame: the changed rectangles only, or everything when
    // `whole` (the first frame, a new window size, an exposed window).
    virtual void present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed,
                         bool whole) = 0;
    // The graphics device was lost or reset: whatever it held is made anew.
    virtual void reset() {}

    // Where the screen is, in output pixels, as last presented, and the size
    // of the output (larger than the window's points on a high-density screen).
    ViewRect view() const { return view_; }
    virtual void outputSize(int& width, int& height) const = 0;

  protected:
    ViewRect view_{};
};

} // namespace miravelt
