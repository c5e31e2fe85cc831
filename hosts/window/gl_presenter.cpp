// Presenting through SDL's accelerated renderer: the frame is a streaming
// texture (only changed rows uploaded), scaled by the graphics card. Nearest
// scales it straight into the view; Sharp first by whole factors into a
// render target, then smoothly by the rest.

#include "hosts/window/presenter.h"
#include "hosts/window/presenters.h"

namespace miravelt {

namespace {

// Takes the pointer by reference and nulls it, so destroying twice does nothing and later null
// checks hold.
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

// Bytes from one frame row to the next, as SDL_UpdateTexture wants it, not pixels.
constexpr int FramePitch = ScreenWidth * static_cast<int>(sizeof(uint32_t));

// Owns the renderer and both textures. makeFrameTexture must succeed before anything is shown:
// present returns early without a frame texture. The scaling target is made on demand by
// drawScaled.
class GlPresenter final : public Presenter {
  public:
    GlPresenter(SDL_Renderer* renderer, ScreenFilter filter);
    ~GlPresenter() override;
    bool makeFrameTexture();

    void present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed, bool whole) override;
    void reset() override;
    void outputSize(int& width, int& height) const override {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }

  private:
    void drawScaled();

    SDL_Renderer* renderer_;
    ScreenFilter filter_;
    SDL_Texture* frameTexture_ = nullptr;
    SDL_Texture* prescaled_ = nullptr;
    Prescale prescale_{};
    // Settles both the frame texture's scale mode and the path drawScaled takes, so the two must
    // agree.
    bool targetsSupported_ = false;
    // False until the current frame texture has had a whole upload; partial updates rely on that
    // one.
    bool textureFilled_ = false;
    int maxTextureWidth_ = 0;
    int maxTextureHeight_ = 0;
};

GlPresenter::GlPresenter(SDL_Renderer* renderer, ScreenFilter filter) : renderer_(renderer), filter_(filter) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    targetsSupported_ = SDL_RenderTargetSupported(renderer_);
}

// Textures go first: SDL frees a renderer's remaining textures with it, and the pointers here
// would then dangle.
GlPresenter::~GlPresenter() {
    destroyTexture(prescaled_);
    destroyTexture(frameTexture_);
    SDL_DestroyRenderer(renderer_);
}

bool GlPresenter::makeFrameTexture() {
    destroyTexture(frameTexture_);
    // A new texture has no defined contents, so the next present must upload the whole frame
    // whatever rows changed.
    textureFilled_ = false;
    // Sharp without the whole-factor step smooths the frame itself.
    const SDL_ScaleMode scaling =
        filter_ == ScreenFilter::Sharp && !targetsSupported_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    frameTexture_ = makeTexture(renderer_, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight, scaling);
    return frameTexture_ != nullptr;
}

// The scaling target stays null here; drawScaled makes it again at the next Sharp frame.
void GlPresenter::reset() {
    destroyTexture(prescaled_);
    makeFrameTexture();
}

void GlPresenter::drawScaled() {
    const SDL_Rect target{view_.x, view_.y, view_.w, view_.h};
    if (filter_ == ScreenFilter::Sharp && targetsSupported_) {
        const Prescale wanted =
            prescaleFor(view_, ScreenWidth, ScreenHeight, maxTextureWidth_, maxTextureHeight_);
        // The target is kept between frames and remade only when the factors change, for instance
        // after a resize. If making it failed, the pointer is null and the next frame tries again.
        if (!prescaled_ || wanted != prescale_) {
            destroyTexture(prescaled_);
            prescaled_ = makeTexture(renderer_, SDL_TEXTUREACCESS_TARGET, ScreenWidth * wanted.x,
                                     ScreenHeight * wanted.y, SDL_ScaleModeLinear);
            prescale_ = wanted;
        }
        if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
            // Without a destination the frame fills the target: with factors 3 and 2 each pixel
            // becomes a solid block 3 wide and 2 high, since the frame texture scales by nearest
            // here. The linear copy below then blends only at block edges.
            SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
            return;
        }
    }
    // Nearest's normal path, and Sharp's fallback when there is no usable target.
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, &target);
}

void GlPresenter::present(std::span<const uint32_t> frame, std::span<const ScreenRect> changed, bool whole) {
    if (!frameTexture_ || frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    if (whole || !textureFilled_) {
        SDL_UpdateTexture(frameTexture_, nullptr, frame.data(), FramePitch);
        textureFilled_ = true;
    } else {
        for (const ScreenRect& r : changed) {
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            // The source starts at the rectangle's first pixel, but the pitch stays a full frame
            // row: for x 10, y 2 it begins 2 * ScreenWidth + 10 pixels in, and each further row is
            // ScreenWidth pixels on.
            SDL_UpdateTexture(frameTexture_, &rect, frame.data() + r.y * ScreenWidth + r.x, FramePitch);
        }
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    // Worked out anew each frame from the current output size, so a resized window needs no
    // separate notice.
    view_ = letterbox(w, h);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The view may not cover the window, and the back buffer is undefined after a present, so the
    // borders must be painted black every time.
    SDL_RenderClear(renderer_);
    drawScaled();
    SDL_RenderPresent(renderer_);
}

} // namespace

std::unique_ptr<Presenter> makeGlPresenter(SDL_Window* window, ScreenFilter filter, std::string& error) {
    // Render targets carry Sharp's whole-factor step; any renderer will do without them.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    // Without flags SDL may pick a renderer lacking render targets; the constructor asks what it
    // got.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    auto presenter = std::make_unique<GlPresenter>(renderer, filter);
    if (!presenter->makeFrameTexture()) {
        // The message is copied before the return destroys the presenter, and the renderer with
        // it.
        error = SDL_GetError();
        return nullptr;
    }
    return presenter;
}

} // namespace miravelt
