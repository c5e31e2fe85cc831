/*
 * Display memory becomes a frame in update(), which uploads it only if it differs from the last
 * one, and present() draws that frame letterboxed through an SDL renderer. Where render targets
 * work, drawing takes two steps: nearest-neighbour enlargement by whole factors into prescaled_,
 * then a smoothed copy to the view. shown_ keeps the pixels in memory, so recreateTextures() can
 * fill a new texture without rendering the display again.
 */
#include "hosts/window/screen_view.h"

#include <utility>

namespace miravelt {

namespace {

void destroyTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

SDL_Texture* makeTexture(SDL_Renderer* renderer, int access, int w, int h, SDL_ScaleMode scaling) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, scaling);
    // The frame is opaque; blending would only cost time.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

} // namespace

std::unique_ptr<ScreenView> ScreenView::create(SDL_Window* window, std::string& error) {
    // Render targets carry the whole-factor step; any renderer will do without them.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    // From here the view owns the renderer, so the failure return below destroys it as well.
    std::unique_ptr<ScreenView> view(new ScreenView(renderer));
    if (!view->makeFrameTexture()) {
        error = SDL_GetError();
        return nullptr;
    }
    return view;
}

ScreenView::ScreenView(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // If the query fails both limits stay 0, which prescaleFor() takes as no limit.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    targetsSupported_ = SDL_RenderTargetSupported(renderer_);
}

ScreenView::~ScreenView() {
    // Textures go before the renderer: destroying it frees its textures too, and these pointers
    // would then be stale.
    destroyTexture(prescaled_);
    destroyTexture(frameTexture_);
    SDL_DestroyRenderer(renderer_);
}

bool ScreenView::makeFrameTexture() {
    destroyTexture(frameTexture_);
    // Without the whole-factor step the frame itself is smoothed when scaled.
    const SDL_ScaleMode scaling = targetsSupported_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    frameTexture_ = makeTexture(renderer_, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight, scaling);
    return frameTexture_ != nullptr;
}

// drawScaled() also calls this when it gives up render targets, because the frame texture's scale
// mode follows targetsSupported_.
void ScreenView::recreateTextures() {
    destroyTexture(prescaled_);
    makeFrameTexture();
    if (frameTexture_ && !shown_.empty())
        SDL_UpdateTexture(frameTexture_, nullptr, shown_.data(),
                          ScreenWidth * static_cast<int>(sizeof(uint32_t)));
}

bool ScreenView::update(std::span<const uint8_t> displayBytes) {
    renderScreen(displayBytes, rendered_);
    // shown_ starts empty, so the first call counts as a change. The swap then leaves that empty
    // vector in rendered_, hence the resize.
    if (rendered_ == shown_) return false;
    std::swap(rendered_, shown_);
    rendered_.resize(ScreenPixels);
    if (frameTexture_)
        SDL_UpdateTexture(frameTexture_, nullptr, shown_.data(),
                          ScreenWidth * static_cast<int>(sizeof(uint32_t)));
    return true;
}

void ScreenView::drawScaled() {
    const SDL_Rect target{view_.x, view_.y, view_.w, view_.h};
    // A 1440 x 1080 view gives factors 2 and 3: the frame grows to 1440 x 900, and only the rest,
    // 900 to 1080 rows, is smoothed.
    const Prescale wanted =
        prescaleFor(view_, ScreenWidth, ScreenHeight, maxTextureWidth_, maxTextureHeight_);
    if (targetsSupported_ && (!prescaled_ || wanted != prescale_)) {
        destroyTexture(prescaled_);
        prescaled_ = makeTexture(renderer_, SDL_TEXTUREACCESS_TARGET, ScreenWidth * wanted.x,
                                 ScreenHeight * wanted.y, SDL_ScaleModeLinear);
        prescale_ = wanted;
        if (!prescaled_) {
            // Go on without the whole-factor step rather than with uneven pixels.
            targetsSupported_ = false;
            recreateTextures();
        }
    }
    // If the target cannot be set, the frame is drawn straight to the view below.
    if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
        return;
    }
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, &target);
}

void ScreenView::present() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    view_ = letterbox(w, h);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole output is cleared each time, since the back buffer's content is undefined after a
    // present.
    SDL_RenderClear(renderer_);
    if (frameTexture_) drawScaled();
    SDL_RenderPresent(renderer_);
}

} // namespace miravelt
