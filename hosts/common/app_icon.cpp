#include "hosts/common/app_icon.h"

#include "core/icon_artwork.h"
#include "draw/paint_command.h"
#include "platform/video/screen_renderer.h"

#include <algorithm>
#include <cstdio>

namespace miravelt {

namespace {

constexpr int FrameColor = 0;  // black, as the ring round every icon of the strip
constexpr int GroundColor = 1; // the blue the drawing stands on
// A picture pixel is 9 units high to 5 wide on the screen.
constexpr int PixelWidth = 5, PixelHeight = 9;
constexpr int SvgSize = 256;

int artColor(int x, int y) { return PaintCommandRecord.icon[y][x] - '0'; }

// Everything drawn on the blue ground, with one pixel of the ground round it,
// inside the strip icon's own black ring.
IconRect iconCrop() {
    int x0 = IconWidth, y0 = IconHeight, x1 = -1, y1 = -1;
    for (int y = 1; y < IconHeight - 1; ++y)
        for (int x = 1; x < IconWidth - 1; ++x)
            if (artColor(x, y) != GroundColor) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    x0 = std::max(x0 - 1, 1), y0 = std::max(y0 - 1, 1);
    x1 = std::min(x1 + 1, IconWidth - 2), y1 = std::min(y1 + 1, IconHeight - 2);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Where an enlarged picture pixel k of n ends up along one axis of m icon
// pixels: its block runs from edge k to edge k + 1.
int blockEdge(int k, int n, int m) { return (k * m + n / 2) / n; }

// The picture pixels that icon pixel i of m stands for along one axis, as a
// range [from, to) of the n pixels from `start`: enlarged, the one pixel whose
// block holds it; reduced, its exact share.
struct Span {
    double from, to;
};
Span pictureSpan(int i, int start, int n, int m) {
    if (m >= n) {
        int k = 0;
        while (k + 1 < n && blockEdge(k + 1, n, m) <= i) ++k;
        return {double(start + k), double(start + k + 1)};
    }
    const double step = double(n) / m;
    return {start + i * step, start + (i + 1) * step};
}

// The colour covering most of a rectangle of the picture; ties go to the lower colour number.
int coveringColor(Span across, Span down) {
    std::array<double, 8> cover{};
    for (int y = static_cast<int>(down.from); y < down.to; ++y) {
        const double h = std::min(down.to, y + 1.0) - std::max(down.from, double(y));
        for (int x = static_cast<int>(across.from); x < across.to; ++x) {
            const double w = std::min(across.to, x + 1.0) - std::max(across.from, double(x));
            cover[artColor(x, y)] += w * h;
        }
    }
    return static_cast<int>(std::max_element(cover.begin(), cover.end()) - cover.begin());
}

} // namespace

IconLayout appIconLayout(int size) {
    IconLayout layout;
    layout.frame = std::max(1, (size + 32) / 64);
    layout.crop = iconCrop();
    const int inner = std::max(size - 2 * layout.frame, 0);
    const int shapeWidth = layout.crop.w * PixelWidth, shapeHeight = layout.crop.h * PixelHeight;
    const int width = std::min(inner, (inner * shapeWidth + shapeHeight / 2) / shapeHeight);
    layout.drawing = {layout.frame + (inner - width) / 2, layout.frame, width, inner};
    return layout;
}

AppIconImage appIcon(int size) {
    size = std::max(size, 0);
    AppIconImage image{size, std::vector<uint32_t>(static_cast<std::size_t>(size) * size)};
    const IconLayout layout = appIconLayout(size);
    const IconRect crop = layout.crop, to = layout.drawing;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inFrame =
                x < layout.frame || y < layout.frame || x >= size - layout.frame || y >= size - layout.frame;
            int color = inFrame ? FrameColor : GroundColor;
            if (x >= to.x && x < to.x + to.w && y >= to.y && y < to.y + to.h)
                color = coveringColor(pictureSpan(x - to.x, crop.x, crop.w, to.w),
                                      pictureSpan(y - to.y, crop.y, crop.h, to.h));
            image.pixels[static_cast<std::size_t>(y) * size + x] = colorRgb(color);
        }
    return image;
}

std::string appIconSvg() {
    const IconLayout layout = appIconLayout(SvgSize);
    const IconRect crop = layout.crop, to = layout.drawing;
    auto rect = [](int x0, int y0, int x1, int y1, int color) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06X\"/>\n", x0, y0,
                      x1 - x0, y1 - y0, colorRgb(color) & 0xFFFFFFu);
        return std::string(text);
    };
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\" shape-rendering=\"crispEdges\">\n"
                      "  <title>MIRAVELT</title>\n";
    svg += rect(0, 0, SvgSize, SvgSize, FrameColor);
    svg += rect(layout.frame, layout.frame, SvgSize - layout.frame, SvgSize - layout.frame, GroundColor);
    // The drawing enlarged as in the 256-pixel image: a rectangle for each run of a colour in a row.
    auto across = [&](int x) { return to.x + blockEdge(x - crop.x, crop.w, to.w); };
    auto down = [&](int y) { return to.y + blockEdge(y - crop.y, crop.h, to.h); };
    for (int y = crop.y; y < crop.y + crop.h; ++y)
        for (int x = crop.x; x < crop.x + crop.w;) {
            const int color = artColor(x, y);
            int run = 1;
            while (x + run < crop.x + crop.w && artColor(x + run, y) == color) ++run;
            if (color != GroundColor) svg += rect(across(x), down(y), across(x + run), down(y + 1), color);
            x += run;
        }
    return svg + "</svg>\n";
}

} // namespace miravelt
