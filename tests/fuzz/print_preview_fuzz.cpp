// fuzz options: -max_len=90000
//
// The printer-stream preview (--print-preview) on any stream:
// interpretPrinterStream refuses it, naming the offset of the byte, or gives
// a page within a wide carriage and 1000 inches of paper; the page's PNG, as
// the preview writes it, is made in both shapes, and where it is small
// enough to compare reads back dot for dot: one pixel a dot, or in the
// paper's proportions each pixel the dot row under its middle; its PDF, as
// the PDF file and CUPS printers make it, is made whole.

#include "fuzz_support.h"
#include "platform/host/png_image.h"
#include "platform/host/printed_page_pdf.h"
#include "platform/host/printed_page_png.h"

#include <algorithm>
#include <string>
#include <string_view>

using namespace miravelt;

namespace {

// Pages are read back up to this many dots, and within the PNG reader's 16,384 rows.
constexpr long ComparedDots = 1 << 18;
constexpr int ReadableRows = 16384;

// Black for each dot, white elsewhere; pixel row y showing dot row rowOf(y).
template <class RowOf>
FUZZ_CHECKER bool imageOfPage(const PngPixels& image, const PrintedPage& page, RowOf rowOf) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const uint32_t want = page.dot(x, rowOf(y)) ? 0xFF000000u : 0xFFFFFFFFu;
            if (image.argb[static_cast<std::size_t>(y) * image.width + x] != want) return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const PrintedPageResult result = interpretPrinterStream({data, size});
    if (!result.page) {
        FUZZ_CHECK(result.error.starts_with("offset "));
        return 0;
    }
    const PrintedPage& page = *result.page;
    FUZZ_CHECK(page.width() >= 1 && page.width() <= PageMaxWidth);
    FUZZ_CHECK(page.height() >= 1 && page.height() <= PageMaxHeight);
    FUZZ_CHECK(!page.dot(-1, 0) && !page.dot(page.width(), 0) && !page.dot(0, page.height()));
    std::string error;
    const auto dots = encodePrintedPagePng(page, error, PageShape::Dots);
    const auto paper = encodePrintedPagePng(page, error, PageShape::TrueProportions);
    FUZZ_CHECK(dots.has_value() && paper.has_value());
    if (static_cast<long>(page.width()) * page.height() <= 16 * ComparedDots) {
        const auto pdf = encodePrintedPagesPdf({&page, 1}, error);
        FUZZ_CHECK(
            pdf &&
            std::string_view(reinterpret_cast<const char*>(pdf->data()), pdf->size()).starts_with("%PDF-"));
    }
    const int paperRows = trueProportionRows(page.height());
    if (static_cast<long>(page.width()) * paperRows > ComparedDots || paperRows > ReadableRows) return 0;
    const auto image = decodePng(*dots, error);
    FUZZ_CHECK(image && image->width == page.width() && image->height == page.height());
    FUZZ_CHECK(imageOfPage(*image, page, [](int y) { return y; }));
    const auto drawn = decodePng(*paper, error);
    FUZZ_CHECK(drawn && drawn->width == page.width() && drawn->height == paperRows);
    FUZZ_CHECK(imageOfPage(*drawn, page, [&](int y) {
        return std::min(page.height() - 1, static_cast<int>((2 * int64_t{y} + 1) * 72 / 240));
    }));
    return 0;
}
