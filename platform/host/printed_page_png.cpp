#include "platform/host/printed_page_png.h"

#include "platform/host/host_files.h"

#include <algorithm>

#include <png.h>

namespace miravelt {

namespace {

void appendToVector(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}
void flushNothing(png_structp) {}

// libpng may leave this by longjmp: it touches nothing but plain pointers and the bytes written so far.
bool writePage(png_structp png, png_infop info, const PrintedPage* page, PageShape shape, uint8_t* row,
               std::size_t rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    const bool dotsOnly = shape == PageShape::Dots;
    const int height = dotsOnly ? page->height() : trueProportionRows(page->height());
    png_set_IHDR(png, info, static_cast<png_uint_32>(page->width()), static_cast<png_uint_32>(height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Pixels a metre, rounded: 120 an inch across, and 72 or 120 down.
    png_set_pHYs(png, info, 4724, dotsOnly ? 2835 : 4724, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Grey 1 is white: a dot clears its bit, and the bits past the width stay white.
        // The dot row under the pixel's middle, (y + 1/2) / 120 inch down.
        const int dotRow = dotsOnly ? y
                                    : std::min(page->height() - 1,
                                               static_cast<int>((2 * int64_t{y} + 1) * PageDotsPerInchDown /
                                                                (2 * PageDotsPerInchAcross)));
        const std::span<const uint8_t> dots = page->row(dotRow);
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(~dots[i]);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> encodePrintedPagePng(const PrintedPage& page, std::string& error,
                                                         PageShape shape) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> row((static_cast<std::size_t>(page.width()) + 7) / 8);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok) {
        png_set_write_fn(png, &out, appendToVector, flushNothing);
        ok = writePage(png, info, &page, shape, row.data(), row.size());
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = "cannot make the PNG of the page";
        return {};
    }
    return out;
}

bool writePrintedPagePng(const std::filesystem::path& path, const PrintedPage& page, std::string& error,
                         PageShape shape) {
    const auto bytes = encodePrintedPagePng(page, error, shape);
    return bytes && writeHostFile(path, *bytes, error);
}

} // namespace miravelt
