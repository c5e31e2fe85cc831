#include "platform/host/image_resampler.h"

#include "platform/host/shared_library.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <pixman.h>

namespace miravelt {

namespace {

// The functions of libpixman-1.so.0 used here, from the library loaded the
// first time an image is scaled: loading it (it asks the processor what it
// runs when loaded) costs a run that scales nothing a sixth of a millisecond.
#define MIRAVELT_PIXMAN_FUNCTIONS(X)                                                                         \
    X(pixman_image_unref)                                                                                    \
    X(pixman_image_fill_rectangles)                                                                          \
    X(pixman_filter_create_separable_convolution)                                                            \
    X(pixman_image_set_filter) X(pixman_image_create_bits) X(pixman_transform_init_scale)                    \
        X(pixman_image_set_transform) X(pixman_image_set_repeat) X(pixman_image_composite32)
struct PixmanFunctions {
#define MIRAVELT_SLOT(name) decltype(&::name) name;
    MIRAVELT_PIXMAN_FUNCTIONS(MIRAVELT_SLOT)
#undef MIRAVELT_SLOT
};
#define MIRAVELT_NAME(name) #name,
constexpr std::array PixmanNames{MIRAVELT_PIXMAN_FUNCTIONS(MIRAVELT_NAME)};
#undef MIRAVELT_NAME

const PixmanFunctions* loadPixman(std::string& error) {
    return loadedFunctions<PixmanFunctions>("libpixman-1.so.0", PixmanNames, error);
}

// Only after loadPixman has found them all.
const PixmanFunctions& pixman() {
    std::string unused;
    return *loadPixman(unused);
}

struct ImageFree {
    void operator()(pixman_image_t* image) const { pixman().pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageFree>;

pixman_color_t opaque(uint32_t rgb) {
    auto wide = [](uint32_t c) { return static_cast<uint16_t>((c & 0xFF) * 0x101); };
    return {wide(rgb >> 16), wide(rgb >> 8), wide(rgb), 0xFFFF};
}

void fillRect(pixman_image_t* image, uint32_t rgb, int x, int y, int w, int h) {
    const pixman_color_t color = opaque(rgb);
    const pixman_rectangle16_t rect = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                                       static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
    pixman().pixman_image_fill_rectangles(PIXMAN_OP_SRC, image, &color, 1, &rect);
}

// The smoothing filter for a step of `scaleX` x `scaleY` image pixels a target pixel.
bool setSmoothFilter(pixman_image_t* image, double scaleX, double scaleY) {
    int count = 0;
    // Shrinking, each target pixel averages the image pixels it covers (a box
    // reconstruction sampled by a box); enlarging, it interpolates linearly.
    auto reconstruction = [](double scale) { return scale > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR; };
    pixman_fixed_t* params = pixman().pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY), reconstruction(scaleX),
        reconstruction(scaleY), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
    if (!params) return false;
    const bool ok =
        pixman().pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    std::free(params);
    return ok;
}

} // namespace

std::optional<std::vector<uint32_t>> resampleImage(const ResampleRequest& r, std::string& error) {
    if (std::string why; !loadPixman(why)) {
        error = "cannot scale the image: " + why;
        return {};
    }
    if (!resampleRequestFits(r)) {
        error = "no image to scale";
        return {};
    }
    error = "no memory to scale the image";
    std::vector<uint32_t> target(static_cast<std::size_t>(r.targetWidth) *
                                 static_cast<std::size_t>(r.targetHeight));
    // pixman only reads the source image.
    Image source(pixman().pixman_image_create_bits(PIXMAN_a8r8g8b8, r.width, r.height,
                                                   const_cast<uint32_t*>(r.argb.data()), r.width * 4));
    Image dest(pixman().pixman_image_create_bits(PIXMAN_a8r8g8b8, r.targetWidth, r.targetHeight,
                                                 target.data(), r.targetWidth * 4));
    if (!source || !dest) return {};

    const bool oneForOne =
        r.resampling == Resampling::OneForOne || (r.place.w == r.width && r.place.h == r.height);
    const int w = oneForOne ? r.width : r.place.w, h = oneForOne ? r.height : r.place.h;
    fillRect(dest.get(), r.fill, 0, 0, r.targetWidth, r.targetHeight);
    // The part of the place inside the target.
    const int left = std::max(r.place.x, 0), top = std::max(r.place.y, 0);
    const int right = std::min(r.place.x + w, r.targetWidth),
              bottom = std::min(r.place.y + h, r.targetHeight);
    if (right <= left || bottom <= top) return target;
    fillRect(dest.get(), r.background, left, top, right - left, bottom - top);

    if (oneForOne) {
        pixman().pixman_image_set_filter(source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else {
        const double scaleX = static_cast<double>(r.width) / w, scaleY = static_cast<double>(r.height) / h;
        pixman_transform_t transform;
        pixman().pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX),
                                             pixman_double_to_fixed(scaleY));
        if (!pixman().pixman_image_set_transform(source.get(), &transform) ||
            !setSmoothFilter(source.get(), scaleX, scaleY))
            return {};
        // The edge pixels go on beyond the image, so that its border is not mixed with nothing.
        pixman().pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    }
    pixman().pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, dest.get(), left - r.place.x,
                                      top - r.place.y, 0, 0, left, top, right - left, bottom - top);
    for (uint32_t& p : target) p |= 0xFF000000u;
    error.clear();
    return target;
}

} // namespace miravelt
