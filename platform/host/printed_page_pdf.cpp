#include "platform/host/printed_page_pdf.h"

#include "platform/host/host_files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <memory>

namespace miravelt {

namespace {

// PDF points: 72 an inch. Five dots across are three points exactly; the
// mask is as wide as the page, a whole number of five dots, so that its width
// is written exactly and no renderer's rounding gains or loses a column.
constexpr double PointsAcross = 72.0 / PageDotsPerInchAcross;
constexpr double PointsDown = 72.0 / PageDotsPerInchDown;
constexpr int DotsInWholePoints = 5;
// Rows drawn as one image: cairo's images are at most 32767 rows high, a page
// up to 72000 (the printout's pages are some hundreds). Where a longer page
// is drawn in strips, a renderer that widens a mask to the next whole pixel
// (pdftoppm does) may darken the first row of the next strip.
constexpr int StripRows = 32767;

struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternCloser {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternCloser>;

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The paper's width in dots: the widest line and up to four dots of white.
int pageDots(const PrintedPage& page) {
    return (page.width() + DotsInWholePoints - 1) / DotsInWholePoints * DotsInWholePoints;
}

// The page's bits, leftmost dot in bit 7, in the bit order of cairo's A1
// images: the first pixel in the lowest bit on a little-endian machine.
uint8_t toA1(uint8_t dots) {
    if constexpr (std::endian::native == std::endian::big) return dots;
    uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (dots & (0x80 >> bit)) out = static_cast<uint8_t>(out | (1 << bit));
    return out;
}

// Rows [top, top + rows) of the page as an A1 mask: a set bit is a dot.
Surface stripMask(const PrintedPage& page, int top, int rows) {
    Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A1, pageDots(page), rows));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return mask;
    cairo_surface_flush(mask.get());
    unsigned char* data = cairo_image_surface_get_data(mask.get());
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(mask.get()));
    for (int r = 0; r < rows; ++r) {
        const std::span<const uint8_t> dots = page.row(top + r);
        unsigned char* out = data + static_cast<std::size_t>(r) * stride;
        std::fill(out, out + stride, 0);
        for (std::size_t i = 0; i < dots.size(); ++i) out[i] = toA1(dots[i]);
    }
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

// One page: the dots in black through the mask, each dot a whole cell.
bool drawPage(cairo_surface_t* pdf, const PrintedPage& page) {
    cairo_pdf_surface_set_size(pdf, pageDots(page) * PointsAcross, page.height() * PointsDown);
    Context cr(cairo_create(pdf));
    cairo_scale(cr.get(), PointsAcross, PointsDown);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (int top = 0; top < page.height(); top += StripRows) {
        const int rows = std::min(StripRows, page.height() - top);
        Surface mask = stripMask(page, top, rows);
        if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return false;
        Pattern pattern(cairo_pattern_create_for_surface(mask.get()));
        // Dots stay dots: no smoothing between them at any resolution.
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        cairo_matrix_t place;
        cairo_matrix_init_translate(&place, 0, -top);
        cairo_pattern_set_matrix(pattern.get(), &place);
        cairo_mask(cr.get(), pattern.get());
    }
    cairo_show_page(cr.get());
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<std::vector<uint8_t>> encodePrintedPagesPdf(std::span<const PrintedPage> pages,
                                                          std::string& error) {
    error = "cannot make the PDF of the page";
    if (pages.empty()) return std::nullopt;
    std::vector<uint8_t> out;
    {
        Surface pdf(cairo_pdf_surface_create_for_stream(
            appendToVector, &out, pageDots(pages[0]) * PointsAcross, pages[0].height() * PointsDown));
        if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        // No date: the same pages make the same file.
        cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "MIRAVELT");
        cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
        for (const PrintedPage& page : pages)
            if (!drawPage(pdf.get(), page)) return std::nullopt;
        cairo_surface_finish(pdf.get());
        if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    }
    error.clear();
    return out;
}

bool writePrintedPagesPdf(const std::filesystem::path& path, std::span<const PrintedPage> pages,
                          std::string& error) {
    const auto bytes = encodePrintedPagesPdf(pages, error);
    return bytes && writeHostFile(path, *bytes, error);
}

} // namespace miravelt
