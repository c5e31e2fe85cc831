#pragma once
// The window's view as an image in memory shared with the X server (MIT-SHM),
// written by the presenter and sent a band of rows at a time: the server
// copies one band into the window while the next is scaled. SDL's own update
// sends everything once it is all written and then waits for the copy, so a
// change of the whole view in a large window cost the two one after the other.

#include "hosts/common/view_geometry.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace miravelt {

class XSharedView {
  public:
    // Nothing when the window is not on an X server that can share this
    // process's memory (a remote one cannot) or its pixels are not 32-bit RGB.
    static std::unique_ptr<XSharedView> attach(SDL_Window* window);
    ~XSharedView();
    XSharedView(const XSharedView&) = delete;
    XSharedView& operator=(const XSharedView&) = delete;

    // The image made width x height pixels unless it is; false when no image
    // of that size could be shared (nothing may then be written or sent).
    bool fit(int width, int height);
    uint32_t* pixels() const;
    // Pixels from one image row to the next.
    int pitch() const;

    // Pixels x to x + w - 1 of image rows y to y + h - 1 sent to the window,
    // the image's top left at `at`; the server starts on them at once.
    void send(int x, int y, int w, int h, ViewRect at);
    // The window outside `view` painted black by the server.
    void clearAround(ViewRect view, int windowWidth, int windowHeight);
    // Waits until the server has copied everything sent, so that the image
    // may be written again.
    void finish();

  private:
    struct Shared;
    explicit XSharedView(std::unique_ptr<Shared> shared);
    void release();

    std::unique_ptr<Shared> shared_;
};

} // namespace miravelt
