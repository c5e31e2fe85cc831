#pragma once
// The screen in the window: display memory rendered to a frame, scaled
// sharply (whole factors with nearest neighbour, the rest smoothed) and
// letterboxed with black.

#include "hosts/window/view_geometry.h"
#include "platform/screen_renderer.h"

#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

class ScreenView {
  public:
    // Null, with the reason in `error`, when the window gets no renderer.
    static std::unique_ptr<ScreenView> create(SDL_Window* window, std::string& error);
    ~ScreenView();
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    // Renders the display; true when the frame differs from the one shown.
    bool update(std::span<const uint8_t> displayBytes);
    // Draws the latest frame into the window.
    void present();
    // The renderer lost its textures: make them anew.
    void recreateTextures();

    // The latest rendered frame, 720 x 300.
    std::span<const uint32_t> frame() const { return shown_; }
    // Where the screen is, in output pixels, as last presented.
    ViewRect view() const { return view_; }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    explicit ScreenView(SDL_Renderer* renderer);
    bool makeFrameTexture();
    void drawScaled();

    SDL_Renderer* renderer_;
    SDL_Texture* frameTexture_ = nullptr;
    SDL_Texture* prescaled_ = nullptr;
    Prescale prescale_{};
    bool targetsSupported_ = false;
    int maxTextureWidth_ = 0;
    int maxTextureHeight_ = 0;
    ViewRect view_{};
    std::vector<uint32_t> rendered_ = std::vector<uint32_t>(ScreenPixels, 0);
    std::vector<uint32_t> shown_;
};

} // namespace miravelt
