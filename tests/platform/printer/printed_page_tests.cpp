// The page a printer stream would make.

#include "platform/printer/printed_page.h"
#include "support/printer_stream.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using Bytes = std::vector<uint8_t>;

using test::bitImage;
using test::operator+;

// Goes row by row and left to right, so the expected dots of a case must be listed by y first,
// then x.
std::vector<std::pair<int, int>> dotsOf(const PrintedPage& page) {
    std::vector<std::pair<int, int>> dots;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.dot(x, y)) dots.emplace_back(x, y);
    return dots;
}

TEST(PrintedPage, TheHeadAndThePaperMoveAsThePrinterWould) {
    struct Case {
        const char* name;
        Bytes stream;
        int width, height;
        std::vector<std::pair<int, int>> dots;
    };
    // Across there are 120 dots to the inch and down there are 72. Two spaces are 24 columns, so
    // the next dot is at x = 24 and the page is 25 wide. A sixth of an inch is 12 rows, so after
    // that feed the bottom dot of a band is at 12 + 7 = 19. A page is at least one dot each way.
    const Case cases[] = {
        {"bit 7 is the top dot", bitImage({0x80, 0x01}), 2, 8, {{0, 0}, {1, 7}}},
        {"a space is a tenth of an inch", Bytes{0x20, 0x20} + bitImage({0x40}), 25, 8, {{24, 1}}},
        {"CR goes back, LF feeds by the spacing",
         Bytes{0x1B, 0x41, 0x08} + bitImage({0x80}) + Bytes{0x0D, 0x0A} + bitImage({0x00, 0x80}) +
             Bytes{0x0D, 0x0A},
         2,
         16,
         {{0, 0}, {1, 8}}},
        {"the reset's spacing is a sixth of an inch",
         Bytes{0x1B, 0x41, 0x03, 0x1B, 0x40, 0x0A} + bitImage({0x01}),
         1,
         20,
         {{0, 19}}},
        {"the reset moves the head to the left",
         bitImage({0x00, 0x00}) + Bytes{0x1B, 0x40} + bitImage({0x80}),
         2,
         8,
         {{0, 0}}},
        {"a feed alone makes paper", Bytes{0x1B, 0x41, 0x50, 0x0A}, 1, 80, {}},
        {"an empty stream is a blank dot", Bytes{}, 1, 1, {}},
    };
    for (const Case& c : cases) {
        const PrintedPageResult r = interpretPrinterStream(c.stream);
        ASSERT_TRUE(r.page) << c.name << ": " << r.error;
        EXPECT_EQ(r.page->width(), c.width) << c.name;
        EXPECT_EQ(r.page->height(), c.height) << c.name;
        EXPECT_EQ(dotsOf(*r.page), c.dots) << c.name;
    }
}

TEST(PrintedPage, BytesOutsideTheSubsetAreRefusedWithTheirOffset) {
    struct Case {
        Bytes stream;
        const char* says;
    };
    // The count comes low byte first: 61h 06h is 1633 columns, one more than the 1632 that fit in
    // 13.6 inches.
    Bytes wide = Bytes{0x1B, 0x4C, 0x61, 0x06};
    wide.insert(wide.end(), 1633, 0);
    // A space is 12 columns, so 136 of them fill the line exactly and the one at offset 136 goes
    // past it.
    Bytes spaces(137, 0x20);
    // Each feed is 255 rows and 1000 inches are 72000. After 282 feeds the paper is at 71910, so
    // the next one, at offset 3 + 282 = 285, is refused.
    Bytes longFeed = Bytes{0x1B, 0x41, 0xFF} + Bytes(283, 0x0A);
    const Case cases[] = {
        {Bytes{0x0D, 0x41}, "offset 1: byte 41h"},
        {Bytes{0x1B, 0x4B, 0x01, 0x00, 0xFF}, "offset 0: ESC 4Bh"},
        {Bytes{0x1B}, "ESC at the end"},
        {Bytes{0x1B, 0x41}, "ESC A without"},
        {Bytes{0x0A, 0x1B, 0x4C, 0x05}, "offset 1: ESC L without"},
        {Bytes{0x1B, 0x4C, 0x03, 0x00, 0x01, 0x02}, "announces 3 columns but the stream holds 2"},
        {wide, "past 13.6 inches"},
        {spaces, "offset 136: the line runs past 13.6 inches"},
        {longFeed, "offset 285: the paper runs on past 1000 inches"},
    };
    for (const Case& c : cases) {
        const PrintedPageResult r = interpretPrinterStream(c.stream);
        // A refused stream gives no page at all, not the part made before the bad byte.
        EXPECT_FALSE(r.page);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(PrintedPage, TheWidestPageOnTheLongestPaperIsMadeRowByRowAndWritten) {
    // 282 feeds of 255/72 inch and one of 60, then a band across the whole carriage.
    Bytes band(1632, 0x81);
    // The count 60h 06h is 1632, the full width. The band starts at row 71970 and ends at 71978,
    // still within the 72000 rows allowed.
    const Bytes stream = Bytes{0x1B, 0x41, 0xFF} + Bytes(282, 0x0A) + Bytes{0x1B, 0x41, 0x3C, 0x0A} +
                         Bytes{0x1B, 0x4C, 0x60, 0x06} + band;
    const PrintedPageResult r = interpretPrinterStream(stream);
    ASSERT_TRUE(r.page) << r.error;
    const PrintedPage& page = *r.page;
    const int top = 282 * 255 + 60;
    EXPECT_EQ(page.width(), PageMaxWidth);
    EXPECT_EQ(page.height(), top + 8);
    EXPECT_TRUE(page.dot(0, top) && page.dot(1631, top) && page.dot(1631, top + 7));
    // These dots are the row above the band, a gap inside it and the column just right of the
    // paper, where dot answers false.
    EXPECT_FALSE(page.dot(0, top - 1) || page.dot(700, top + 1) || page.dot(1632, top));
    auto row = [&](int y) {
        const auto bits = page.row(y);
        return Bytes(bits.begin(), bits.end());
    };
    // 81h sets the top and bottom dots of each column, so the band's first row is solid and the
    // one below it blank.
    EXPECT_EQ(row(top), Bytes(PageRowBytes, 0xFF));
    EXPECT_EQ(row(top + 1), Bytes(PageRowBytes, 0x00));
    // The row after the last one comes back as an empty span.
    EXPECT_TRUE(page.row(top + 8).empty());
}

} // namespace
} // namespace miravelt
