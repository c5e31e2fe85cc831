/*
 * Reduces an RGB image to colour numbers 0 to 7, deciding red, green and blue separately and
 * joining the three answers as bits. ditherToEightColors sizes the output and checks that the
 * input covers it before handing both to one of the private functions, which index the pixels
 * without a check of their own. The nearest and ordered methods look at one pixel at a time, while
 * error diffusion depends on visiting the pixels in its own order. Two small functions translate
 * between methods and their words.
 */
#include "hosts/common/eight_color_dither.h"

#include <algorithm>
#include <array>

namespace miravelt {

namespace {

// Holds each number from 0 to 63 once, so a flat area turns on in a share of every 8 x 8 tile
// close to value / 255: at 128, entries 0 to 31 pass, half the tile.
constexpr std::array<std::array<uint8_t, 8>, 8> BayerMatrix = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Red, green and blue of a pixel, and the colour bit each sets.
constexpr int ChannelShift[3] = {16, 8, 0};
constexpr uint8_t ChannelBit[3] = {2, 4, 1};

int channel(uint32_t rgb, int c) { return static_cast<int>((rgb >> ChannelShift[c]) & 0xFF); }

void nearest(std::span<const uint32_t> rgb, std::span<uint8_t> out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        uint8_t color = 0;
        for (int c = 0; c < 3; ++c)
            if (channel(rgb[i], c) >= 128) color = static_cast<uint8_t>(color | ChannelBit[c]);
        out[i] = color;
    }
}

void bayer(std::span<const uint32_t> rgb, int width, int height, std::span<uint8_t> out) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            // On with the chance value / 255: value / 255 above (threshold + 1/2) / 64.
            const int threshold = (2 * BayerMatrix[y & 7][x & 7] + 1) * 255;
            uint8_t color = 0;
            // Both sides are scaled by 128 * 255 to stay in integers. Entry 0 gives 255, which a
            // channel of 0 does not exceed; entry 63 gives 32385, which 255 does with 32640. Black
            // and full channels therefore stay solid.
            for (int c = 0; c < 3; ++c)
                if (128 * channel(rgb[i], c) > threshold) color = static_cast<uint8_t>(color | ChannelBit[c]);
            out[i] = color;
        }
}

void floydSteinberg(std::span<const uint32_t> rgb, int width, int height, std::span<uint8_t> out) {
    // Errors in sixteenths, for this row and the next, a cell beyond each end.
    const std::size_t cells = 3 * (static_cast<std::size_t>(width) + 2);
    std::vector<int> here(cells, 0), below(cells, 0);
    for (int y = 0; y < height; ++y) {
        const bool rightward = y % 2 == 0;
        const int step = rightward ? 1 : -1;
        // After the swap this buffer still holds the errors the previous row has used up; left
        // there, they would be added again.
        std::fill(below.begin(), below.end(), 0);
        for (int k = 0; k < width; ++k) {
            const int x = rightward ? k : width - 1 - k;
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            uint8_t color = 0;
            for (int c = 0; c < 3; ++c) {
                auto cell = [&](std::vector<int>& row, int at) -> int& {
                    return row[3 * static_cast<std::size_t>(at + 1) + c];
                };
                const int carried = cell(here, x);
                // Division truncates towards zero, so 8 is added away from zero first to round: 24
                // gives 2 and -24 gives -2. The clamp drops whatever would push the channel
                // outside its range.
                const int wanted =
                    std::clamp(channel(rgb[i], c) + (carried >= 0 ? carried + 8 : carried - 8) / 16, 0, 255);
                const int given = wanted >= 128 ? 255 : 0;
                if (given) color = static_cast<uint8_t>(color | ChannelBit[c]);
                const int error = wanted - given;
                // The weights add up to 16, the unit of the buffers. A channel of 100 becomes 0
                // and leaves an error of 100, of which 700 sixteenths, rounded to 44, reach the
                // next pixel. Shares falling in the end cells are not read back.
                cell(here, x + step) += 7 * error;
                cell(below, x - step) += 3 * error;
                cell(below, x) += 5 * error;
                cell(below, x + step) += error;
            }
            out[i] = color;
        }
        std::swap(here, below);
    }
}

} // namespace

std::optional<Dither> ditherOfName(std::string_view name) {
    // Words must match exactly, and none of them yields Auto.
    if (name == "floyd-steinberg") return Dither::FloydSteinberg;
    if (name == "bayer") return Dither::Bayer;
    if (name == "nearest") return Dither::Nearest;
    return {};
}

const char* ditherName(Dither dither) {
    switch (dither) {
    case Dither::Auto:
    case Dither::FloydSteinberg:
        return "floyd-steinberg";
    case Dither::Bayer:
        return "bayer";
    case Dither::Nearest:
        return "nearest";
    }
    return "";
}

std::vector<uint8_t> ditherToEightColors(std::span<const uint32_t> rgb, int width, int height, Dither how) {
    std::vector<uint8_t> out(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
    if (rgb.size() < out.size()) return {};
    switch (how) {
    case Dither::Nearest:
        nearest(rgb, out);
        break;
    case Dither::Bayer:
        bayer(rgb, width, height, out);
        break;
    case Dither::Auto:
    case Dither::FloydSteinberg:
        floydSteinberg(rgb, width, height, out);
        break;
    }
    return out;
}

} // namespace miravelt
