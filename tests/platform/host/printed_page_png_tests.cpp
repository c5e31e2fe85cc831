// The printed page as a PNG: black dots on white at the printer's pitch.

#include "platform/host/printed_page_png.h"
#include "support/png_reading.h"
#include "support/printer_stream.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using Bytes = std::vector<uint8_t>;

using test::bitImage;
using test::operator+;

TEST(PrintedPage, ThePngIsBlackOnWhiteInThePapersProportionsOrOnePixelADot) {
    test::ScratchDir dir;
    const PrintedPageResult r = interpretPrinterStream(Bytes{0x20} + bitImage({0xAA, 0x00, 0x81}));
    ASSERT_TRUE(r.page);
    EXPECT_TRUE(r.page->dot(12, 0) && r.page->dot(12, 2) && r.page->dot(14, 7) && !r.page->dot(13, 0));
    struct Case {
        PageShape shape;
        int height;            // 8 dot rows, 8/72 inch: 13 pixels of 1/120 inch, or 8
        uint32_t perMetreDown; // 120 or 72 an inch
    };
    for (const Case c : {Case{PageShape::TrueProportions, 13, 4724}, Case{PageShape::Dots, 8, 2835}}) {
        std::string error;
        ASSERT_TRUE(writePrintedPagePng(dir / "page.png", *r.page, error, c.shape)) << error;
        const auto image = test::readPng(dir / "page.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 15);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->pixelsPerMetreX, 4724u); // 120 an inch
        EXPECT_EQ(image->pixelsPerMetreY, c.perMetreDown);
        // A pixel shows the dot row under its middle, (y + 1/2) / 120 inch down: each dot row
        // 13/8 pixels high on average, 2 or 1, the rows in order, none left out.
        std::vector<int> rowsOfDotRow(8, 0);
        for (int y = 0; y < image->height; ++y) {
            const int dotRow = c.shape == PageShape::Dots ? y : static_cast<int>((y + 0.5) * 72 / 120);
            ++rowsOfDotRow[static_cast<std::size_t>(dotRow)];
            for (int x = 0; x < 15; ++x)
                EXPECT_EQ(image->at(x, y), r.page->dot(x, dotRow) ? 0x000000u : 0xFFFFFFu) << x << "," << y;
        }
        for (const int rows : rowsOfDotRow)
            EXPECT_TRUE(c.shape == PageShape::Dots ? rows == 1 : rows == 1 || rows == 2);
        EXPECT_FALSE(writePrintedPagePng(dir / "no-such-folder" / "page.png", *r.page, error, c.shape));
    }
}

TEST(PrintedPage, TheWidestPageOnTheLongestPaperMakesAWholePng) {
    // 282 feeds of 255/72 inch and one of 60, then a band across the whole carriage.
    Bytes band(1632, 0x81);
    const Bytes stream = Bytes{0x1B, 0x41, 0xFF} + Bytes(282, 0x0A) + Bytes{0x1B, 0x41, 0x3C, 0x0A} +
                         Bytes{0x1B, 0x4C, 0x60, 0x06} + band;
    const PrintedPageResult r = interpretPrinterStream(stream);
    ASSERT_TRUE(r.page) << r.error;
    const PrintedPage& page = *r.page;
    const int top = 282 * 255 + 60;
    std::string error;
    const auto png = encodePrintedPagePng(page, error);
    ASSERT_TRUE(png) << error;
    ASSERT_GT(png->size(), 24u);
    auto bigEndian = [&](std::size_t at) {
        return (*png)[at] << 24 | (*png)[at + 1] << 16 | (*png)[at + 2] << 8 | (*png)[at + 3];
    };
    EXPECT_EQ(bigEndian(16), PageMaxWidth) << "the header's width";
    // (top + 8) / 72 inch at 120 pixels an inch: 119,963 and a third.
    EXPECT_EQ(bigEndian(20), (top + 8) * 120 / 72) << "and the height";
}

} // namespace
} // namespace miravelt
