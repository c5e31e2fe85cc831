// Presenting in software: on a local X server into an image shared with the
// server and sent a band at a time (so the server copies while the program
// scales), elsewhere into SDL's window surface, so that an update costs a
// copy of the changed rows.

#include "hosts/window/presenter.h"
#include "hosts/window/presenters.h"
#include "hosts/window/x_shared_view.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace miravelt {

namespace {

// The rows of a band sent to the X server at once: small enough that the
// server's copy of one overlaps the scaling of the next, large enough that a
// request's own cost stays small (1080 rows go in 12 bands).
constexpr int SendBandRows = 96;

// Pixels the scaler's 0xAARRGGBB words can be written into as they are.
bool takesScreenPixels(const SDL_PixelFormat* format) {
    // Alpha is not compared, so a format with an unused top byte, such as XRGB8888, passes too.
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
           format->Bmask == 0x000000FFu;
}

class SurfacePresenter final : public Presenter {
  public:
    SurfacePresenter(SDL_Window* window, ScreenFilter filter, std::unique_ptr<XSharedView> shared)
        : window_(window), filter_(filter), shared_(std::move(shared)) {}

    void present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed, bool whole) override;
    void outputSize(int& width, int& height) const override { SDL_GetWindowSize(window_, &width, &height); }

  private:
    void draw(SDL_Surface* surface, std::span<const uint32_t> frame, ScreenScaler::Area area);
    // False when the shared image cannot be used (it is then given up).
    bool presentShared(std::span<const uint32_t> frame, std::span<const ScreenRect> changed, bool whole);
    void sendBanded(std::span<const uint32_t> frame, ScreenScaler::Area area);
    // The view fitted to a new window size; true when it changed.
    bool fitView(int width, int height);

    SDL_Window* window_;
    ScreenFilter filter_;
    ScreenScaler scaler_;
    std::unique_ptr<XSharedView> shared_;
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

bool SurfacePresenter::fitView(int width, int height) {
    if (width == surfaceWidth_ && height == surfaceHeight_) return false;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    view_ = letterbox(width, height);
    scaler_.setView(view_.w, view_.h, filter_);
    return true;
}

void SurfacePresenter::sendBanded(std::span<const uint32_t> frame, ScreenScaler::Area area) {
    for (int y = area.y; y < area.y + area.h; y += SendBandRows) {
        const ScreenScaler::Area band{area.x, y, area.w, std::min(SendBandRows, area.y + area.h - y)};
        scaler_.scale(frame, band, shared_->pixels(), shared_->pitch());
        shared_->send(band.x, band.y, band.w, band.h, view_);
    }
}

bool SurfacePresenter::presentShared(std::span<const uint32_t> frame, std::span<const ScreenRect> changed,
                                     bool whole) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (fitView(width, height)) {
        if (!shared_->fit(view_.w, view_.h)) {
            shared_.reset();
            surfaceWidth_ = surfaceHeight_ = -1;
            return false;
        }
        whole = true;
    }
    if (whole) {
        shared_->clearAround(view_, width, height);
        sendBanded(frame, scaler_.whole());
    } else {
        for (const ScreenRect& rect : changed) sendBanded(frame, scaler_.viewAreaOf(rect));
    }
    shared_->finish();
    return true;
}

void SurfacePresenter::present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed,
                               bool whole) {
    if (shared_ && presentShared(frame, changed, whole)) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (fitView(surface->w, surface->h)) {
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = nullptr;
        if (!takesScreenPixels(surface->format))
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, view_.w, view_.h, 32, SDL_PIXELFORMAT_ARGB8888);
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
        if (area.w <= 0 || area.h <= 0) continue;
        draw(surface, frame, area);
        rects_.push_back({view_.x + area.x, view_.y + area.y, area.w, area.h});
    }
    if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

} // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, ScreenFilter filter, std::string& error) {
    if (auto shared = XSharedView::attach(window))
        return std::make_unique<SurfacePresenter>(window, filter, std::move(shared));
    if (!SDL_GetWindowSurface(window)) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SurfacePresenter>(window, filter, nullptr);
}

} // namespace miravelt
