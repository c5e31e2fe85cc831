#include "platform/video/screen_scaler.h"

#include <algorithm>
#include <cstring>

namespace miravelt {

namespace {

// a and b mixed by weight / 256, channel by channel; the screen is opaque.
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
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
        const int64_t at256 = std::max<int64_t>(0, (2 * d + 1) * texels * 256 / (2 * view) - 128);
        const int64_t first = std::min(at256 >> 8, texels - 1);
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
    groups_ = groupsOf(columns_);
    identityColumns_ = width_ == ScreenWidth;
    for (int x = 0; x < width_; ++x) {
        const Tap& t = columns_[static_cast<std::size_t>(x)];
        identityColumns_ = identityColumns_ && t.a == x && t.weight == 0;
    }
    rows_ = taps(height_, ScreenHeight, filter);
}

std::vector<ColumnGroup> ScreenScaler::groupsOf(const std::vector<Tap>& columns) {
    std::vector<ColumnGroup> groups(columns.size() / 8);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Tap* t = columns.data() + 8 * g;
        ColumnGroup& group = groups[g];
        // Eight pixels read from the base stay inside the screen row.
        group.a = static_cast<uint16_t>(std::min<int>(t[0].a, ScreenWidth - 8));
        group.b = static_cast<uint16_t>(std::min<int>(t[0].b, ScreenWidth - 8));
        group.inReach = true;
        for (int i = 0; i < 8; ++i) {
            const int a = t[i].a - group.a, b = t[i].b - group.b;
            group.inReach = group.inReach && a >= 0 && a < 8 && b >= 0 && b < 8;
            group.aLane[i] = static_cast<uint8_t>(a & 7);
            group.bLane[i] = static_cast<uint8_t>(b & 7);
            group.weight[i] = t[i].weight;
            group.blends = group.blends || t[i].weight != 0;
        }
    }
    return groups;
}

RowBand ScreenScaler::touching(const std::vector<Tap>& taps, int from, int to) {
    auto touches = [&](const Tap& t) {
        return (t.a >= from && t.a < to) || (t.weight != 0 && t.b >= from && t.b < to);
    };
    const int size = static_cast<int>(taps.size());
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

void ScreenScaler::scaleRow(const uint32_t* screenRow, int from, int to, uint32_t* out,
                            RowKernel kernel) const {
#if MIRAVELT_SCALER_AVX2
    const int first = (from + 7) / 8, end = std::min(to / 8, static_cast<int>(groups_.size()));
    if (kernel == RowKernel::Avx2 && first < end && kernelRuns(kernel)) {
        // The columns before the first whole group and after the last one at a time.
        scaleColumns(screenRow, from, 8 * first, out);
        for (int g = first; g < end; ++g) {
            const ColumnGroup& group = groups_[static_cast<std::size_t>(g)];
            uint32_t* at = out + (8 * g - from);
            if (group.inReach)
                scaleGroupAvx2(screenRow, group, at);
            else
                scaleColumns(screenRow, 8 * g, 8 * g + 8, at);
        }
        scaleColumns(screenRow, 8 * end, to, out + (8 * end - from));
        return;
    }
#endif
    (void)kernel;
    scaleColumns(screenRow, from, to, out);
}

void ScreenScaler::scaleColumns(const uint32_t* screenRow, int from, int to, uint32_t* out) const {
    for (int x = from; x < to; ++x) {
        const Tap& c = columns_[static_cast<std::size_t>(x)];
        const uint32_t pixel = screenRow[c.a];
        *out++ = c.weight ? blend(pixel, screenRow[c.b], c.weight) : pixel;
    }
}

void ScreenScaler::scale(std::span<const uint32_t> frame, Area area, uint32_t* view, int pitch,
                         RowKernel kernel) const {
    if (frame.size() < static_cast<std::size_t>(ScreenPixels)) return;
    const int left = std::max(area.x, 0), right = std::min(area.x + area.w, width_);
    const int top = std::max(area.y, 0), bottom = std::min(area.y + area.h, height_);
    if (right <= left) return;
    const int n = right - left;
    const auto rowBytes = static_cast<std::size_t>(n) * sizeof(uint32_t);
    // The screen rows that rows of the view blend, each scaled once: the
    // last two (a blended row mixes a screen row and the next). With the
    // view as wide as the screen under Nearest, a scaled row is the row itself.
    struct Scaled {
        int row = -1;
        std::vector<uint32_t> pixels;
    } cache[2];
    int replace = 0;
    auto scaledRow = [&](int screenRow) -> const uint32_t* {
        const uint32_t* plain = frame.data() + static_cast<std::ptrdiff_t>(screenRow) * ScreenWidth;
        if (identityColumns_) return plain + left;
        for (int i = 0; i < 2; ++i)
            if (cache[i].row == screenRow) {
                replace = 1 - i;
                return cache[i].pixels.data();
            }
        Scaled& c = cache[replace];
        replace = 1 - replace;
        c.row = screenRow;
        c.pixels.resize(static_cast<std::size_t>(n));
        scaleRow(plain, left, right, c.pixels.data(), kernel);
        return c.pixels.data();
    };
    for (int d = top; d < bottom; ++d) {
        const Tap& row = rows_[static_cast<std::size_t>(d)];
        uint32_t* out = view + static_cast<std::ptrdiff_t>(d) * pitch + left;
        // Rows from the same screen row (and blend) are copies.
        if (d > top && row == rows_[static_cast<std::size_t>(d - 1)]) {
            std::memcpy(out, out - pitch, rowBytes);
            continue;
        }
        if (row.weight == 0) {
            if (identityColumns_)
                std::memcpy(out, scaledRow(row.a), rowBytes);
            else
                scaleRow(frame.data() + row.a * ScreenWidth, left, right, out, kernel);
            continue;
        }
        const uint32_t* a = scaledRow(row.a);
        const uint32_t* b = scaledRow(row.b);
        int x = 0;
#if MIRAVELT_SCALER_AVX2
        if (kernel == RowKernel::Avx2 && kernelRuns(kernel)) x = blendRowsAvx2(out, a, b, n, row.weight);
#endif
        for (; x < n; ++x) out[x] = blend(a[x], b[x], row.weight);
    }
}

std::vector<uint32_t> ScreenScaler::scaled(std::span<const uint32_t> frame) const {
    std::vector<uint32_t> picture(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    scale(frame, whole(), picture.data(), width_);
    return picture;
}

} // namespace miravelt
