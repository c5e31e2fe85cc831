// Presenting in software into the window surface: on X11 that is a shared
// memory image, so an update costs a copy of the changed rows.

#include "hosts/window/presenter.h"
#include "hosts/window/presenters.h"

#include <vector>

namespace miravelt {

namespace {

// Pixels the scaler's 0xAARRGGBB words can be written into as they are.
bool takesScreenPixels(const SDL_PixelFormat* format) {
    // Alpha is not compared, so a format with an unused top byte, such as XRGB8888, passes too.
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
           format->Bmask == 0x000000FFu;
}

// Scales the frame straight into the window surface, or through staging_ when the pixel layout
// differs, then tells SDL which parts to show. present() fits view_, scaler_ and staging_ to the
// surface's size before draw() relies on them.
class SurfacePresenter final : public Presenter {
  public:
    SurfacePresenter(SDL_Window* window, ScreenFilter filter) : window_(window), filter_(filter) {}

    void present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed, bool whole) override;
    void outputSize(int& width, int& height) const override { SDL_GetWindowSize(window_, &width, &height); }

  private:
    void draw(SDL_Surface* surface, std::span<const uint32_t> frame, ScreenScaler::Area area);

    SDL_Window* window_;
    ScreenFilter filter_;
    ScreenScaler scaler_;
    // No surface is -1 wide, so the first present() takes the set-up branch.
    int surfaceWidth_ = -1;
    int surfaceHeight_ = -1;
    // For a window whose pixels are not 32-bit RGB: the view, converted by SDL.
    SDL_Surface* staging_ = nullptr;
    std::vector<SDL_Rect> rects_;

  public:
    ~SurfacePresenter() override {
        if (staging_) SDL_FreeSurface(staging_);
    }
};

void SurfacePresenter::draw(SDL_Surface* surface, std::span<const uint32_t> frame, ScreenScaler::Area area) {
    if (area.w <= 0 || area.h <= 0) return;
    if (!staging_) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        // The area is relative to the view, so the scaler is given the view's corner. Pitch counts
        // bytes and the scaler wants pixels, hence the 4s: a view at x = 240 starts 960 bytes into
        // its row.
        auto* topLeft = static_cast<uint8_t*>(surface->pixels) + view_.y * surface->pitch + view_.x * 4;
        scaler_.scale(frame, area, reinterpret_cast<uint32_t*>(topLeft), surface->pitch / 4);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return;
    }
    scaler_.scale(frame, area, static_cast<uint32_t*>(staging_->pixels), staging_->pitch / 4);
    // staging_ holds the view without its border, so only the destination adds the view's offset.
    SDL_Rect from{area.x, area.y, area.w, area.h};
    SDL_Rect to{view_.x + area.x, view_.y + area.y, area.w, area.h};
    SDL_BlitSurface(staging_, &from, surface, &to);
}

void SurfacePresenter::present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed,
                               bool whole) {
    // Fetched on each call, because a resize makes the earlier surface pointer invalid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        // A 1920 x 1080 surface gets a 1440 x 1080 view at x = 240.
        view_ = letterbox(surface->w, surface->h);
        scaler_.setView(view_.w, view_.h, filter_);
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = nullptr;
        if (!takesScreenPixels(surface->format))
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, view_.w, view_.h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Nothing is drawn yet at the new size, so the changed rectangles alone would leave the
        // border and the other rows unpainted.
        whole = true;
    }
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        draw(surface, frame, scaler_.whole());
        SDL_UpdateWindowSurface(window_);
        return;
    }
    rects_.clear();
    for (const ScreenRect& rect : changed) {
        const ScreenScaler::Area area = scaler_.viewAreaOf(rect);
        // Empty areas are skipped, so rects_ lists only parts that have pixels to send.
        if (area.w <= 0 || area.h <= 0) continue;
        draw(surface, frame, area);
        rects_.push_back({view_.x + area.x, view_.y + area.y, area.w, area.h});
    }
    // The areas go to SDL in one call after the drawing, in surface coordinates; if none is left,
    // nothing is sent.
    if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

} // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, ScreenFilter filter, std::string& error) {
    // Asking for the surface here lets creation fail with a reason, where present() would just
    // return without drawing.
    if (!SDL_GetWindowSurface(window)) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SurfacePresenter>(window, filter);
}

} // namespace miravelt
