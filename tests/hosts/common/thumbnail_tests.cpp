// Thumbnails: in the screen's shape within the size, shrunk smoothly, enlarged in blocks.

#include "hosts/common/thumbnail.h"

#include "hosts/common/export_shape.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

ColorGrid halves(int width, int height) {
    // The left half red, the right half cyan.
    ColorGrid grid{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) grid.colors.push_back(x < width / 2 ? 2 : 5);
    return grid;
}

TEST(Thumbnail, ThePictureFitsTheSizeInTheScreensShape) {
    struct Case {
        int columns, rows, size;
        ImageSize shown;
    };
    for (const Case c :
         {Case{720, 300, 256, {256, 192}}, Case{720, 300, 1024, {1024, 768}}, Case{720, 300, 720, {720, 540}},
          Case{720, 300, 1, {1, 1}}, Case{273, 150, 128, {128, 127}}, Case{32, 20, 64, {57, 64}},
          Case{1, 1, 9, {5, 9}}}) {
        std::string error;
        const auto png = thumbnailPng(halves(c.columns, c.rows), c.size, error);
        ASSERT_TRUE(png) << error;
        const auto image = decodePng(*png, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ((ImageSize{image->width, image->height}), c.shown)
            << c.columns << "x" << c.rows << " in " << c.size;
        if (c.shown.w < 4 || c.columns < 2) continue;
        // Red on the left, cyan on the right, whatever the scale; shrunk, a blend only where they meet.
        for (int y = 0; y < image->height; ++y) {
            EXPECT_EQ(image->argb[static_cast<std::size_t>(y) * image->width], colorRgb(2));
            EXPECT_EQ(image->argb[static_cast<std::size_t>(y) * image->width + image->width - 1],
                      colorRgb(5));
        }
        int blended = 0;
        for (uint32_t p : image->argb) blended += p != colorRgb(2) && p != colorRgb(5);
        EXPECT_LE(blended, 2 * image->height) << c.columns << "x" << c.rows << " in " << c.size;
        if (c.shown.w >= c.columns) {
            EXPECT_EQ(blended, 0) << "enlarged, every picture pixel a block";
        }
    }
}

TEST(Thumbnail, ShrinkingAveragesTheColours) {
    // A one-pixel checkerboard of black and white turns grey, not into stripes.
    ColorGrid grid{720, 300, {}, {}};
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 720; ++x) grid.colors.push_back((x + y) % 2 ? 7 : 0);
    std::string error;
    const auto png = thumbnailPng(grid, 128, error);
    ASSERT_TRUE(png) << error;
    const auto image = decodePng(*png, error);
    ASSERT_TRUE(image) << error;
    for (uint32_t p : image->argb) {
        ASSERT_NEAR(static_cast<int>(p >> 8 & 0xFF), 128, 12);
        ASSERT_EQ(p >> 16 & 0xFF, p & 0xFF);
    }
}

TEST(Thumbnail, SizesOutsideOneTo4096AreRefused) {
    std::string error;
    EXPECT_FALSE(thumbnailPng(halves(720, 300), 0, error));
    EXPECT_FALSE(thumbnailPng(halves(720, 300), LargestThumbnailSize + 1, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace miravelt
