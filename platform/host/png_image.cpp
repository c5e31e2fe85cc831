#include "platform/host/png_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace miravelt {

namespace {

constexpr png_uint_32 LargestSide = 16384;
constexpr png_alloc_size_t LargestChunk = 8u << 20; // text and other extra chunks

// libpng reports errors through these; the message is kept for the caller.
struct Messages {
    std::string error;
};
void onError(png_structp png, png_const_charp message) {
    static_cast<Messages*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

struct Source {
    std::span<const uint8_t> file;
    std::size_t at = 0;
};
void readFromMemory(png_structp png, png_bytep into, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->file.size() - source->at < count) png_error(png, "the file ends early");
    std::memcpy(into, source->file.data() + source->at, count);
    source->at += count;
}

void writeToMemory(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}
void flushNothing(png_structp) {}

// Each step that libpng may leave by longjmp is a function of its own that
// touches nothing but plain pointers, so no C++ object is left half-changed.

bool writeIndexed(png_structp png, png_infop info, const IndexedImage& image, const png_color* palette) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, static_cast<int>(image.palette.size()));
    if (image.pixelsPerUnitX && image.pixelsPerUnitY)
        png_set_pHYs(png, info, image.pixelsPerUnitX, image.pixelsPerUnitY, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    const uint8_t* row = image.indices.data();
    for (int y = 0; y < image.height; ++y, row += image.width) png_write_row(png, row);
    png_write_end(png, nullptr);
    return true;
}

struct ReadLayout {
    int width = 0;
    int height = 0;
    int passes = 0;
    std::size_t rowBytes = 0;
};

bool readLayout(png_structp png, png_infop info, ReadLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, LargestSide, LargestSide);
    png_set_chunk_malloc_max(png, LargestChunk);
    png_read_info(png, info);
    // Every kind of PNG as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    layout->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout->width = static_cast<int>(png_get_image_width(png, info));
    layout->height = static_cast<int>(png_get_image_height(png, info));
    layout->rowBytes = png_get_rowbytes(png, info);
    if (layout->rowBytes != static_cast<std::size_t>(layout->width) * 4)
        png_error(png, "unexpected row layout");
    return true;
}

// Every row is read, also those not kept, so that a file cut short anywhere is found.
bool readRows(png_structp png, const ReadLayout* layout, uint8_t* kept, int keptRows, uint8_t* scratch) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < layout->passes; ++pass)
        for (int y = 0; y < layout->height; ++y)
            png_read_row(png, y < keptRows ? kept + layout->rowBytes * static_cast<std::size_t>(y) : scratch,
                         nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeIndexedPng(const IndexedImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.palette.empty() || image.palette.size() > 256 ||
        image.indices.size() != static_cast<std::size_t>(image.width) * image.height) {
        error = "no image to write";
        return {};
    }
    std::vector<png_color> palette(image.palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<png_byte>(image.palette[i] >> 16),
                      static_cast<png_byte>(image.palette[i] >> 8), static_cast<png_byte>(image.palette[i])};
    Messages messages;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok) {
        png_set_write_fn(png, &out, writeToMemory, flushNothing);
        ok = writeIndexed(png, info, image, palette.data());
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = messages.error.empty() ? "out of memory" : messages.error;
        return {};
    }
    return out;
}

std::optional<RgbImage> decodePng(std::span<const uint8_t> file, int keepWidth, int keepHeight,
                                  std::string& error) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return {};
    }
    Messages messages;
    Source source{file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ReadLayout layout;
    bool ok = png && info;
    if (ok) {
        png_set_read_fn(png, &source, readFromMemory);
        ok = readLayout(png, info, &layout);
    }
    RgbImage image;
    std::vector<uint8_t> rows; // the rows kept, RGBA
    if (ok) {
        image.width = std::min(layout.width, keepWidth);
        image.height = std::min(layout.height, keepHeight);
        rows.assign(layout.rowBytes * static_cast<std::size_t>(image.height), 0);
        std::vector<uint8_t> scratch(layout.rowBytes);
        ok = readRows(png, &layout, rows.data(), image.height, scratch.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = messages.error.empty() ? "out of memory" : messages.error;
        return {};
    }
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p =
                rows.data() + layout.rowBytes * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(x);
            uint8_t* q = image.rgb.data() + 3 * (static_cast<std::size_t>(y) * image.width + x);
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(p[c] * p[3] / 255);
        }
    return image;
}

} // namespace miravelt
