#pragma once
// An image scaled into a place of another, through pixman: smoothed by a
// separable convolution (shrinking, each target pixel the average of the
// image pixels it covers; enlarging, interpolated linearly), or one for one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

struct ImagePlace {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

enum class Resampling : uint8_t { Smooth, OneForOne };

struct ResampleRequest {
    // The image: width x height pixels 0xAARRGGBB, premultiplied by the alpha.
    std::span<const uint32_t> argb;
    int width = 0;
    int height = 0;
    // The target: every pixel `fill`, the place first `background`, then the
    // image laid over it at the place's size (OneForOne: at its own size, cut
    // at the target's edges). Colours 0xRRGGBB.
    int targetWidth = 0;
    int targetHeight = 0;
    ImagePlace place;
    uint32_t fill = 0;
    uint32_t background = 0;
    Resampling resampling = Resampling::Smooth;
};

// Whether a request can be carried out: sides within pixman's 16-bit
// rectangles (its coordinates and strides), a place of some size, and the
// image's pixels all there.
inline bool resampleRequestFits(const ResampleRequest& r) {
    constexpr int Largest = 32767;
    const auto within = [](int side) { return side > 0 && side <= Largest; };
    return within(r.width) && within(r.height) && within(r.targetWidth) && within(r.targetHeight) &&
           r.place.w > 0 && r.place.h > 0 &&
           r.argb.size() >= static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
}

// The target's pixels 0xFFRRGGBB, row by row; nothing and a message when the
// request does not fit or pixman cannot do it (no memory).
std::optional<std::vector<uint32_t>> resampleImage(const ResampleRequest& request, std::string& error);

} // namespace miravelt
