/*
 * Checks the program's icon against the paint command's own artwork, from which it is drawn. The
 * artwork is rows of digits, each a colour number that colorRgb turns into the 32-bit value an
 * icon pixel holds. appIconLayout links the two: its crop is the part of the artwork used, its
 * drawing is where that part lies in the icon, and its frame is the width of the black border. The
 * SVG form is checked by painting its rectangles into a pixel image and comparing that with
 * appIcon's.
 */
#include "hosts/common/app_icon.h"

#include "core/icon_artwork.h"
#include "draw/paint_command.h"
#include "platform/video/screen_renderer.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace miravelt {
namespace {

const IconArt& paintIcon() { return PaintCommandRecord.icon; }

// Pixels lie row by row, so in a 16 pixel icon (3, 2) is element 2 * 16 + 3 = 35. There is no
// bounds check: x and y must be from 0 to size - 1.
uint32_t at(const AppIconImage& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.size + x];
}

TEST(AppIcon, EveryPixelIsAColourOfThePaintIconInABlackFrame) {
    std::set<uint32_t> artColours;
    for (std::string_view row : paintIcon())
        for (char c : row) artColours.insert(colorRgb(c - '0'));
    for (const int size : AppIconSizes) {
        SCOPED_TRACE(size);
        const AppIconImage icon = appIcon(size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size) * size);
        for (const uint32_t p : icon.pixels) ASSERT_TRUE(artColours.count(p)) << std::hex << p;
        const IconLayout layout = appIconLayout(size);
        ASSERT_GE(layout.frame, 1);
        // i runs along an edge and f inwards from it. With a frame of 2 in a 48 pixel icon, rows
        // and columns 0, 1, 46 and 47 must be black.
        for (int i = 0; i < size; ++i)
            for (int f = 0; f < layout.frame; ++f) {
                EXPECT_EQ(at(icon, i, f), colorRgb(0));
                EXPECT_EQ(at(icon, f, i), colorRgb(0));
                EXPECT_EQ(at(icon, i, size - 1 - f), colorRgb(0));
                EXPECT_EQ(at(icon, size - 1 - f, i), colorRgb(0));
            }
        // The drawing keeps the 9:5 shape of the editor's pixels, centred, within a pixel.
        const IconRect d = layout.drawing;
        // A picture pixel is 9 high for 5 wide, so a crop of 36 by 20 would give a square drawing:
        // 36 * 5 = 20 * 9.
        EXPECT_NEAR(d.w, d.h * layout.crop.w * 5.0 / (layout.crop.h * 9.0), 1.0);
        // The left and right margins inside the frame may differ by one, since an odd remainder
        // can't be halved: 7 spare pixels split into 3 and 4.
        EXPECT_LE(std::abs((d.x - layout.frame) - (size - layout.frame - d.x - d.w)), 1);
    }
}

TEST(AppIcon, EnlargedEveryPicturePixelShowsWhole) {
    // Where there is room, each picture pixel is a block of at least one icon
    // pixel, so the centre of every block reads back the picture exactly.
    for (const int size : AppIconSizes) {
        const IconLayout layout = appIconLayout(size);
        const IconRect crop = layout.crop, d = layout.drawing;
        // In a drawing smaller than the crop, picture pixels have to share icon pixels and can't
        // all be read back.
        if (d.w < crop.w || d.h < crop.h) continue;
        SCOPED_TRACE(size);
        const AppIconImage icon = appIcon(size);
        for (int y = 0; y < crop.h; ++y)
            for (int x = 0; x < crop.w; ++x) {
                // The half aims at the block's middle. With 10 picture pixels drawn 30 wide, x = 2
                // gives 2.5 * 30 / 10 = 7.5, cut to 7, the centre of columns 6 to 8.
                const int ix = d.x + static_cast<int>((x + 0.5) * d.w / crop.w);
                const int iy = d.y + static_cast<int>((y + 0.5) * d.h / crop.h);
                ASSERT_EQ(at(icon, ix, iy), colorRgb(paintIcon()[crop.y + y][crop.x + x] - '0'))
                    << "picture pixel " << crop.x + x << "," << crop.y + y;
            }
    }
    // The loop passes over shrunken sizes without a word, so this makes sure that 48 pixels isn't
    // one of them by its width.
    EXPECT_GE(appIconLayout(48).drawing.w, appIconLayout(48).crop.w) << "48 pixels and up are enlarged";
}

TEST(AppIcon, SmallSizesStillShowTheBrushAndItsStroke) {
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        const AppIconImage icon = appIcon(size);
        const std::set<uint32_t> shown(icon.pixels.begin(), icon.pixels.end());
        for (const int colour : {2, 3, 6, 7}) EXPECT_TRUE(shown.count(colorRgb(colour))) << colour;
    }
}

TEST(AppIcon, SvgDrawnAt256IsThe256PixelImage) {
    const std::string svg = appIconSvg();
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    // The image starts as zeros, which differ from the opaque colours painted below, so a spot
    // that no rectangle covers fails the final comparison.
    AppIconImage drawn{256, std::vector<uint32_t>(256 * 256, 0)};
    // The pattern fixes the attribute order and upper-case hex digits. A rectangle written in
    // another way is not matched and so not painted.
    const std::regex rect(
        R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9A-F]{6})"/>)re");
    int rects = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
         ++it, ++rects) {
        const auto& m = *it;
        const int x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
        // These two bounds also keep the painting loops inside the 256 by 256 vector.
        ASSERT_LE(x + w, 256);
        ASSERT_LE(y + h, 256);
        const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(std::stoul(m[5], nullptr, 16));
        // Rectangles are painted in the order of the text, so a later one covers an earlier one,
        // as SVG draws them.
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) drawn.pixels[static_cast<std::size_t>(yy) * 256 + xx] = colour;
    }
    EXPECT_GT(rects, 2);
    EXPECT_EQ(drawn.pixels, appIcon(256).pixels);
}

} // namespace
} // namespace miravelt
