/*
 * Scales the screen's frame to the view in software, working from two maps that setView builds,
 * one for columns and one for rows. Each entry names one or two source pixels and a weight. scale
 * reads the maps to fill an area, blending along a row first and then between two rows; viewAreaOf
 * searches them the other way, from a screen rectangle to the view pixels it affects.
 */
#include "platform/video/screen_scaler.h"

#include <algorithm>
#include <cstring>

namespace miravelt {

namespace {

// a and b mixed by weight / 256, channel by channel; the screen is opaque.
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    // keep and weight add up to 256, so red and blue can share one multiplication: blue reaches at
    // most 0xFF * 256 = 0xFF00, short of red's bits, and red still fits in 32.
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

} // namespace

std::vector<ScreenScaler::Tap> ScreenScaler::taps(int viewSize, int screenSize, ScreenFilter filter) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(viewSize, 0)));
    const int64_t view = std::max(viewSize, 1);
    for (int64_t d = 0; d < viewSize; ++d) {
        Tap& tap = taps[static_cast<std::size_t>(d)];
        if (filter == ScreenFilter::Nearest) {
            const auto at =
                static_cast<uint16_t>(nearestSourcePixel(static_cast<int>(d), viewSize, screenSize));
            tap = {at, at, 0};
            continue;
        }
        // Sampled linearly, texel centres at half steps, from the screen
        // enlarged by the whole factor that fits.
        const int64_t factor = std::max<int64_t>(1, view / screenSize);
        const int64_t texels = screenSize * factor;
        // The centre of view pixel d in texels, times 256, less half a texel. For 300 rows shown
        // at 1080, factor is 3 and texels 900; d = 3 gives 746 - 128 = 618, so first is 2 and the
        // weight 106, blending screen rows 0 and 1.
        const int64_t at256 = std::max<int64_t>(0, (2 * d + 1) * texels * 256 / (2 * view) - 128);
        const int64_t first = std::min(at256 >> 8, texels - 1);
        // At the far edge both fall on the last texel, so a equals b and the weight becomes 0.
        const int64_t second = std::min(first + 1, texels - 1);
        const auto a = static_cast<uint16_t>(first / factor), b = static_cast<uint16_t>(second / factor);
        tap = {a, b, static_cast<uint16_t>(a == b ? 0 : at256 & 255)};
    }
    return taps;
}

void ScreenScaler::setView(int width, int height, ScreenFilter filter) {
    if (width == width_ && height == height_ && filter == filter_ && !columns_.empty()) return;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    filter_ = filter;
    columns_ = taps(width_, ScreenWidth, filter);
    rows_ = taps(height_, ScreenHeight, filter);
}

RowBand ScreenScaler::touching(const std::vector<Tap>& taps, int from, int to) {
    auto touches = [&](const Tap& t) {
        return (t.a >= from && t.a < to) || (t.weight != 0 && t.b >= from && t.b < to);
    };
    const int size = static_cast<int>(taps.size());
    // Source pixels never decrease along a map, so matching entries lie together and trimming both
    // ends finds them. With no match the band is empty.
    int first = 0;
    while (first < size && !touches(taps[static_cast<std::size_t>(first)])) ++first;
    int end = size;
    while (end > first && !touches(taps[static_cast<std::size_t>(end - 1)])) --end;
    return {first, end};
}

ScreenScaler::Area ScreenScaler::viewAreaOf(ScreenRect screen) const {
    const RowBand across = touching(columns_, screen.x, screen.x + screen.w);
    const RowBand down = touching(rows_, screen.y, screen.y + screen.h);
    if (across.end <= across.first || down.end <= down.first) return {};
    return {across.first, down.first, across.end - across.first, down.end - down.first};
}

void ScreenScaler::scaleRow(const uint32_t* screenRow, int from, int to, uint32_t* out) const {
    for (int x = from; x < to; ++x) {
        const Tap& c = columns_[static_cast<std::size_t>(x)];
        const uint32_t pixel = screenRow[c.a];
        *out++ = c.weight ? blend(pixel, screenRow[c.b], c.weight) : pixel;
    }
}

void ScreenScaler::scale(std::span<const uint32_t> frame, Area area, uint32_t* view, int pitch) const {
    if (frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    const int left = std::max(area.x, 0), right = std::min(area.x + area.w, width_);
    const int top = std::max(area.y, 0), bottom = std::min(area.y + area.h, height_);
    if (right <= left) return;
    const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(uint32_t);
    std::vector<uint32_t> blended;
    for (int d = top; d < bottom; ++d) {
        const Tap& row = rows_[static_cast<std::size_t>(d)];
        uint32_t* out = view + static_cast<std::ptrdiff_t>(d) * pitch + left;
        // Rows from the same screen row (and blend) are copies.
        if (d > top && row == rows_[static_cast<std::size_t>(d - 1)]) {
            // d > top ensures that this call has already written the row above.
            std::memcpy(out, out - pitch, rowBytes);
            continue;
        }
        scaleRow(frame.data() + row.a * ScreenWidth, left, right, out);
        if (row.weight == 0) continue;
        blended.resize(static_cast<std::size_t>(right - left));
        // out already holds row a scaled across, so row b needs a buffer of its own before the two
        // are mixed.
        scaleRow(frame.data() + row.b * ScreenWidth, left, right, blended.data());
        for (int x = 0; x < right - left; ++x)
            out[x] = blend(out[x], blended[static_cast<std::size_t>(x)], row.weight);
    }
}

std::vector<uint32_t> ScreenScaler::scaled(std::span<const uint32_t> frame) const {
    // The zeros remain when scale refuses a frame shorter than ScreenPixels.
    std::vector<uint32_t> picture(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    scale(frame, whole(), picture.data(), width_);
    return picture;
}

} // namespace miravelt
