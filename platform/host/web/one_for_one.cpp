/*
 * Lays an unscaled image onto a filled target, clipped at the target's edges. resampleOneForOne
 * turns down unfit or scaling requests before it allocates, paints the fill everywhere, then
 * blends each visible pixel over the background colour. Under the image the background shows
 * through, not the fill, and the result is opaque throughout.
 */
#include "platform/host/web/one_for_one.h"

#include <algorithm>

namespace miravelt {

namespace {

// a x b / 255 rounded as pixman rounds it: (t + t / 256) / 256 with t = a x b + 128.
uint32_t times255th(uint32_t a, uint32_t b) {
    // 255 x 128 gives t = 32768, and (32768 + 128) >> 8 = 128: a factor of 255 changes nothing.
    const uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// A premultiplied 0xAARRGGBB pixel over another: each channel the source's
// plus the destination's times what the source leaves through, at most 255.
uint32_t over(uint32_t source, uint32_t destination) {
    const uint32_t through = 255 - (source >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((source >> shift) & 0xFF) + times255th((destination >> shift) & 0xFF, through);
        // The cap keeps a channel brighter than its alpha from carrying into the next one.
        out |= std::min(sum, 255u) << shift;
    }
    return out;
}

} // namespace

bool scalesNothing(const ResampleRequest& r) {
    return r.resampling == Resampling::OneForOne || (r.place.w == r.width && r.place.h == r.height);
}

std::optional<std::vector<uint32_t>> resampleOneForOne(const ResampleRequest& r, std::string& error) {
    if (!resampleRequestFits(r)) {
        error = "no image to scale";
        return {};
    }
    if (!scalesNothing(r)) {
        error = "scaling images is not available in this build (it has no pixman)";
        return {};
    }
    const auto targetWidth = static_cast<std::size_t>(r.targetWidth);
    std::vector<uint32_t> target(targetWidth * static_cast<std::size_t>(r.targetHeight),
                                 0xFF000000u | (r.fill & 0xFFFFFF));
    const int left = std::max(r.place.x, 0), top = std::max(r.place.y, 0);
    // The image's own size bounds the copy, since under OneForOne the place's may differ. A place
    // at x = -3 starts at target column 0 with source column 3.
    const int right = std::min(r.place.x + r.width, r.targetWidth),
              bottom = std::min(r.place.y + r.height, r.targetHeight);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t pixel =
                r.argb[static_cast<std::size_t>(y - r.place.y) * static_cast<std::size_t>(r.width) +
                       static_cast<std::size_t>(x - r.place.x)];
            target[static_cast<std::size_t>(y) * targetWidth + static_cast<std::size_t>(x)] =
                over(pixel, 0xFF000000u | (r.background & 0xFFFFFF)) | 0xFF000000u;
        }
    error.clear();
    return target;
}

} // namespace miravelt
