#include "platform/host/png_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace miravelt {

namespace {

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

uint32_t bigEndian32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

std::string withCommas(uint64_t n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// The size in the header chunk, which a PNG file has first, refused before
// libpng sees the file when it is beyond the limits.
bool sizeWithinLimits(std::span<const uint8_t> file, std::string& error) {
    if (file.size() < 24 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return true; // libpng says why
    const uint32_t width = bigEndian32(file.data() + 16), height = bigEndian32(file.data() + 20);
    if (width > static_cast<uint32_t>(PngLargestSide) || height > static_cast<uint32_t>(PngLargestSide)) {
        error = "the image is " + withCommas(width) + " x " + withCommas(height) + " pixels: at most " +
                withCommas(PngLargestSide) + " either way are taken";
        return false;
    }
    if (uint64_t{width} * height > PngLargestPixels) {
        error = "the image is " + withCommas(width) + " x " + withCommas(height) + " pixels: at most " +
                withCommas(PngLargestPixels) + " pixels in all are taken";
        return false;
    }
    return true;
}

// Each step that libpng may leave by longjmp is a function of its own that
// touches nothing but plain pointers, so no C++ object is left half-changed.

bool writeIndexed(png_structp png, png_infop info, const IndexedImage& image, const png_color* palette,
                  png_text* texts, int textCount) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, static_cast<int>(image.palette.size()));
    if (image.pixelsPerUnitX && image.pixelsPerUnitY)
        png_set_pHYs(png, info, image.pixelsPerUnitX, image.pixelsPerUnitY, PNG_RESOLUTION_UNKNOWN);
    if (textCount > 0) png_set_text(png, info, texts, textCount);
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
    png_set_user_limits(png, PngLargestSide, PngLargestSide);
    png_set_chunk_malloc_max(png, LargestChunk);
    png_read_info(png, info);
    if (uint64_t{png_get_image_width(png, info)} * png_get_image_height(png, info) > PngLargestPixels)
        png_error(png, "the image has more pixels than are taken");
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

bool readRows(png_structp png, png_infop info, const ReadLayout* layout, uint8_t* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < layout->passes; ++pass)
        for (int y = 0; y < layout->height; ++y)
            png_read_row(png, rows + layout->rowBytes * static_cast<std::size_t>(y), nullptr);
    png_read_end(png, info);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeIndexedPng(const IndexedImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.palette.empty() || image.palette.size() > 256 ||
        image.indices.size() != static_cast<std::size_t>(image.width) * image.height) {
        error = "no image to write";
        return {};
    }
    for (const PngText& t : image.texts)
        if (t.keyword.empty() || t.keyword.size() > 79) {
            error = "a PNG text keyword has 1 to 79 characters";
            return {};
        }
    std::vector<png_color> palette(image.palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<png_byte>(image.palette[i] >> 16),
                      static_cast<png_byte>(image.palette[i] >> 8), static_cast<png_byte>(image.palette[i])};
    std::vector<png_text> texts(image.texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = const_cast<char*>(image.texts[i].keyword.c_str());
        texts[i].text = const_cast<char*>(image.texts[i].text.c_str());
        texts[i].text_length = image.texts[i].text.size();
    }
    Messages messages;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok) {
        png_set_write_fn(png, &out, writeToMemory, flushNothing);
        ok = writeIndexed(png, info, image, palette.data(), texts.data(), static_cast<int>(texts.size()));
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = messages.error.empty() ? "out of memory" : messages.error;
        return {};
    }
    return out;
}

std::optional<PngPixels> decodePng(std::span<const uint8_t> file, std::string& error) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return {};
    }
    if (!sizeWithinLimits(file, error)) return {};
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
    PngPixels image;
    if (ok) {
        image.width = layout.width;
        image.height = layout.height;
        // The rows land in the pixels' own memory, four bytes a pixel, and are turned into words in place.
        image.argb.assign(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height),
                          0);
        ok = readRows(png, info, &layout, reinterpret_cast<uint8_t*>(image.argb.data()));
    }
    if (ok) {
        int unit = 0;
        png_get_pHYs(png, info, &image.pixelsPerUnitX, &image.pixelsPerUnitY, &unit);
        png_textp texts = nullptr;
        const int count = png_get_text(png, info, &texts, nullptr);
        for (int i = 0; i < count && image.texts.size() < PngTextsKept; ++i)
            if (texts[i].key && texts[i].text)
                image.texts.push_back(
                    {std::string(texts[i].key).substr(0, PngTextBytesKept),
                     std::string(texts[i].text, std::min(texts[i].text_length, PngTextBytesKept))});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = messages.error.empty() ? "out of memory" : messages.error;
        return {};
    }
    for (uint32_t& pixel : image.argb) {
        uint8_t p[4];
        std::memcpy(p, &pixel, 4);
        const uint32_t a = p[3];
        auto times = [a](uint8_t c) { return (c * a + 127) / 255; };
        pixel = a << 24 | times(p[0]) << 16 | times(p[1]) << 8 | times(p[2]);
    }
    return image;
}

} // namespace miravelt
