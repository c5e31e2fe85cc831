// The printed page as a PDF: drawn by pdftoppm at the printer's pitch, every
// page shows its dots and nothing else, at the paper's size; the same pages
// always make the same bytes.

#include "platform/host/printed_page_pdf.h"
#include "support/loopback_cups.h"
#include "support/printer_stream.h"
#include "support/scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace miravelt {
namespace {

using Bytes = std::vector<uint8_t>;

using test::bitImage;
using test::operator+;
// The paper fed on by `rows` dot rows, back at the left edge.
Bytes feed(int rows) {
    Bytes s = {0x0D, 0x1B, 0x41, 0xFF};
    s.insert(s.end(), static_cast<std::size_t>(rows / 255), 0x0A);
    return s + Bytes{0x1B, 0x41, static_cast<uint8_t>(rows % 255), 0x0A};
}
Bytes pattern(std::size_t columns, int seed) {
    Bytes b(columns);
    for (std::size_t i = 0; i < columns; ++i)
        b[i] = static_cast<uint8_t>((i * 37 + static_cast<std::size_t>(seed)) ^ (i >> 3));
    return b;
}

PrintedPage pageOf(const Bytes& stream) {
    const PrintedPageResult r = interpretPrinterStream(stream);
    EXPECT_TRUE(r.page) << r.error;
    return r.page.value_or(PrintedPage{});
}

struct PageCase {
    const char* what;
    Bytes stream;
};

std::vector<PageCase> pageCases() {
    return {
        {"a few dots after a space", Bytes{0x20} + bitImage({0xAA, 0x00, 0x81})},
        {"a width of whole five dots", bitImage(pattern(200, 1))},
        // Margins, spacing changed between bands, a last column with dots at the paper's edge.
        {"bands at margins", Bytes{0x1B, 0x41, 0x08, 0x20, 0x20, 0x20} + bitImage(pattern(150, 2)) +
                                 Bytes{0x0D, 0x0A, 0x1B, 0x41, 0x05, 0x20} + bitImage(pattern(153, 3)) +
                                 Bytes{0x0D, 0x0A}},
        // As long as one image of the drawing can be: 32767 rows, over 455 inches.
        {"a long narrow page",
         feed(8188) + bitImage(pattern(13, 4)) + feed(24571) + bitImage(pattern(11, 5))},
    };
}

TEST(PrintedPagePdf, EachPageShowsItsDotsAtThePrintersPitch) {
    if (!test::pdftoppmInstalled())
        GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
    test::ScratchDir dir;
    std::vector<PrintedPage> pages;
    for (const PageCase& c : pageCases()) pages.push_back(pageOf(c.stream));
    // Each page alone, and all of them as the pages of one file.
    std::string error;
    ASSERT_TRUE(writePrintedPagesPdf(dir / "all.pdf", pages, error)) << error;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pageCases()[i].what);
        const auto alone = dir / ("page" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(writePrintedPagesPdf(alone, std::span(&pages[i], 1), error)) << error;
        for (const auto& [pdf, number] :
             {std::pair{alone, 1}, std::pair{dir / "all.pdf", static_cast<int>(i) + 1}}) {
            const auto drawn = test::renderPdfPage(pdf, number);
            ASSERT_TRUE(drawn) << pdf;
            EXPECT_EQ(test::pageMisses(pages[i], *drawn), 0) << pdf << " page " << number;
        }
    }
    EXPECT_FALSE(test::renderPdfPage(dir / "all.pdf", static_cast<int>(pages.size()) + 1)) << "no page more";

    // Longer paper is drawn in strips: all of it, every dot in its place.
    const PrintedPage longer = pageOf(feed(39990) + bitImage(pattern(7, 6)));
    ASSERT_TRUE(writePrintedPagesPdf(dir / "longer.pdf", std::span(&longer, 1), error)) << error;
    const auto drawn = test::renderPdfPage(dir / "longer.pdf", 1);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, 10);
    ASSERT_EQ(drawn->height, 39998);
    int wrong = 0;
    for (int y = 39990; y < 39998; ++y)
        for (int x = 0; x < 10; ++x) wrong += longer.dot(x, y) != (drawn->at(x, y) == 0);
    EXPECT_EQ(wrong, 0);
}

TEST(PrintedPagePdf, TheSamePagesMakeTheSameBytesAndNoDate) {
    std::vector<PrintedPage> pages;
    for (const PageCase& c : pageCases()) pages.push_back(pageOf(c.stream));
    std::string error;
    const auto first = encodePrintedPagesPdf(pages, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(encodePrintedPagesPdf(pages, error), first);
    const std::string text(first->begin(), first->end());
    EXPECT_TRUE(text.starts_with("%PDF-"));
    EXPECT_EQ(text.find("/CreationDate"), std::string::npos);
    EXPECT_EQ(text.find("/ModDate"), std::string::npos);
    // A page less is another file.
    pages.pop_back();
    EXPECT_NE(encodePrintedPagesPdf(pages, error), first);
    EXPECT_FALSE(encodePrintedPagesPdf({}, error)) << "a PDF has a page";
}

TEST(PrintedPagePdf, AFileThatCannotBeWrittenSaysWhichAndLeavesTheOldOne) {
    test::ScratchDir dir;
    const PrintedPage page = pageOf(bitImage({0xFF}));
    std::string error;
    EXPECT_FALSE(writePrintedPagesPdf(dir / "no-folder" / "out.pdf", std::span(&page, 1), error));
    EXPECT_NE(error.find("no-folder/out.pdf"), std::string::npos) << error;
    test::writeBytes(dir / "old.pdf", {'o', 'l', 'd'});
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    const bool written = writePrintedPagesPdf(dir / "old.pdf", std::span(&page, 1), error);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    if (::geteuid() != 0) {
        EXPECT_FALSE(written) << "a folder that takes no files";
    }
    if (!written) {
        EXPECT_EQ(test::readBytes(dir / "old.pdf"), (Bytes{'o', 'l', 'd'}));
    }
}

} // namespace
} // namespace miravelt
