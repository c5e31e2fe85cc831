/*
 * Reads a PNG file held in memory into premultiplied ARGB words, through a table of libpng
 * functions loaded at run time. decodePng checks the signature and the header's size before it
 * loads the library, then runs readLayout and readRows in that order, since the first sets the
 * conversions, the pass count and the row size that the second depends on. An error inside libpng
 * jumps back into whichever of the two is running, which returns false and leaves the text in
 * Messages. decodePng owns the read structure and the buffers throughout, so it releases them on
 * both outcomes.
 */
#include "platform/host/png_image.h"

#include "platform/host/shared_library.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace miravelt {

namespace {

// The functions of libpng16.so.16 used here, from the library loaded the
// first time a PNG file is read: loading it costs a run that reads none a
// tenth of a millisecond. PNG files are written without it (deflated_png).
#define MIRAVELT_LIBPNG_FUNCTIONS(X)                                                                         \
    X(png_create_info_struct)                                                                                \
    X(png_create_read_struct)                                                                                \
    X(png_destroy_read_struct)                                                                               \
    X(png_error) X(png_get_error_ptr) X(png_get_image_height) X(png_get_image_width) X(png_get_io_ptr)       \
        X(png_get_pHYs) X(png_get_rowbytes) X(png_get_text) X(png_longjmp) X(png_read_end) X(png_read_info)  \
            X(png_read_row) X(png_read_update_info) X(png_set_add_alpha) X(png_set_chunk_malloc_max)         \
                X(png_set_expand) X(png_set_gray_to_rgb) X(png_set_interlace_handling) X(png_set_read_fn)    \
                    X(png_set_strip_16) X(png_set_user_limits) X(png_set_longjmp_fn)
// The slots and LibpngNames grow out of the same list, so the pointer and the name at a given
// position belong together; add a function to the list and both follow.
struct LibpngFunctions {
#define MIRAVELT_SLOT(name) decltype(&::name) name;
    MIRAVELT_LIBPNG_FUNCTIONS(MIRAVELT_SLOT)
#undef MIRAVELT_SLOT
};
#define MIRAVELT_NAME(name) #name,
constexpr std::array LibpngNames{MIRAVELT_LIBPNG_FUNCTIONS(MIRAVELT_NAME)};
#undef MIRAVELT_NAME

const LibpngFunctions* loadLibpng(std::string& error) {
    return loadedFunctions<LibpngFunctions>("libpng16.so.16", LibpngNames, error);
}

// Only after loadLibpng has found them all.
const LibpngFunctions& libpng() {
    std::string unused;
    return *loadLibpng(unused);
}

// png_jmpbuf through the table.
#define MIRAVELT_PNG_JMPBUF(png) (*libpng().png_set_longjmp_fn((png), longjmp, sizeof(jmp_buf)))

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// 8u << 20 is 8,388,608 bytes.
constexpr png_alloc_size_t LargestChunk = 8u << 20; // text and other extra chunks

// libpng reports errors through these; the message is kept for the caller.
struct Messages {
    // Stays empty when libpng fails without calling onError, which decodePng reports as being out
    // of memory.
    std::string error;
};
// libpng requires that an error handler does not return. The message is copied first, because it
// may lie in a stack buffer that the jump abandons.
void onError(png_structp png, png_const_charp message) {
    static_cast<Messages*>(libpng().png_get_error_ptr(png))->error = message;
    libpng().png_longjmp(png, 1);
}
// Warnings are dropped and reading goes on; with a null handler libpng would print them to stderr.
void onWarning(png_structp, png_const_charp) {}

struct Source {
    std::span<const uint8_t> file;
    // Never beyond file.size(), so the subtraction in readFromMemory cannot wrap.
    std::size_t at = 0;
};
void readFromMemory(png_structp png, png_bytep into, png_size_t count) {
    auto* source = static_cast<Source*>(libpng().png_get_io_ptr(png));
    // Comparing with what remains avoids an overflow of at + count: with 100 bytes and at 90, a
    // request for 12 finds 10 and fails. png_error does not return, so the copy below is not
    // reached.
    if (source->file.size() - source->at < count) libpng().png_error(png, "the file ends early");
    std::memcpy(into, source->file.data() + source->at, count);
    source->at += count;
}

uint32_t bigEndian32(const uint8_t* at) {
    // Each byte is widened before its shift, as a promoted int would overflow at 0x80 << 24. The
    // bytes 00 00 02 80 give 640.
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

std::string withCommas(uint64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so an inserted comma does not move the places still to come: 67108864
    // has i = 5, then 2, and becomes 67,108,864. The index is signed because one or two digits
    // start it below 0.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// The size in the header chunk, which a PNG file has first, refused before
// libpng sees the file when it is beyond the limits.
bool sizeWithinLimits(std::span<const uint8_t> file, std::string& error) {
    // After the 8 signature bytes come the chunk's length at 8, its type at 12, the width at 16
    // and the height at 20, hence the 24 bytes needed.
    if (file.size() < 24 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return true; // libpng says why
    const uint32_t width = bigEndian32(file.data() + 16), height = bigEndian32(file.data() + 20);
    if (width > static_cast<uint32_t>(PngLargestSide) || height > static_cast<uint32_t>(PngLargestSide)) {
        error = "the image is " + withCommas(width) + " x " + withCommas(height) + " pixels: at most " +
                withCommas(PngLargestSide) + " either way are taken";
        return false;
    }
    // Both sides can pass and the product still fail: 16,384 x 4,096 is exactly the 67,108,864
    // allowed, 16,384 x 4,097 is refused.
    if (uint64_t{width} * height > PngLargestPixels) {
        error = "the image is " + withCommas(width) + " x " + withCommas(height) + " pixels: at most " +
                withCommas(PngLargestPixels) + " pixels in all are taken";
        return false;
    }
    return true;
}

// Each step that libpng may leave by longjmp is a function of its own that
// touches nothing but plain pointers, so no C++ object is left half-changed.

struct ReadLayout {
    int width = 0;
    int height = 0;
    int passes = 0;
    std::size_t rowBytes = 0;
};

bool readLayout(png_structp png, png_infop info, ReadLayout* layout) {
    // setjmp gives 0 at first and 1 when onError jumps here. The target is valid only while this
    // function runs, so readRows has to set its own.
    if (setjmp(MIRAVELT_PNG_JMPBUF(png))) return false;
    libpng().png_set_user_limits(png, PngLargestSide, PngLargestSide);
    libpng().png_set_chunk_malloc_max(png, LargestChunk);
    libpng().png_read_info(png, info);
    if (uint64_t{libpng().png_get_image_width(png, info)} * libpng().png_get_image_height(png, info) >
        PngLargestPixels)
        libpng().png_error(png, "the image has more pixels than are taken");
    // Every kind of PNG as 8-bit RGBA.
    libpng().png_set_expand(png);
    // A 16-bit sample keeps its high byte.
    libpng().png_set_strip_16(png);
    libpng().png_set_gray_to_rgb(png);
    // Images without alpha get an opaque 0xFF after the colour, so each pixel is R, G, B, A in
    // memory.
    libpng().png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // 7 for an interlaced image, otherwise 1. It has to be asked for before png_read_update_info,
    // which settles the row format.
    layout->passes = libpng().png_set_interlace_handling(png);
    libpng().png_read_update_info(png, info);
    layout->width = static_cast<int>(libpng().png_get_image_width(png, info));
    layout->height = static_cast<int>(libpng().png_get_image_height(png, info));
    layout->rowBytes = libpng().png_get_rowbytes(png, info);
    // decodePng allocates four bytes a pixel; a longer row would be written past the end of that
    // memory.
    if (layout->rowBytes != static_cast<std::size_t>(layout->width) * 4)
        libpng().png_error(png, "unexpected row layout");
    return true;
}

bool readRows(png_structp png, png_infop info, const ReadLayout* layout, uint8_t* rows) {
    if (setjmp(MIRAVELT_PNG_JMPBUF(png))) return false;
    // Each pass of an interlaced image fills in only some pixels, so all passes go over the same
    // rows and keep what earlier ones left there.
    for (int pass = 0; pass < layout->passes; ++pass)
        for (int y = 0; y < layout->height; ++y)
            libpng().png_read_row(png, rows + layout->rowBytes * static_cast<std::size_t>(y), nullptr);
    // Reads on to the end of the file's chunks, so text behind the image data is found too and a
    // file cut off there fails.
    libpng().png_read_end(png, info);
    return true;
}

} // namespace

std::optional<PngPixels> decodePng(std::span<const uint8_t> file, std::string& error) {
    if (file.size() < 8 || std::memcmp(file.data(), PngSignature, 8) != 0) {
        error = "not a PNG file";
        return {};
    }
    if (!sizeWithinLimits(file, error)) return {};
    if (std::string why; !loadLibpng(why)) {
        error = "cannot read PNG files: " + why;
        return {};
    }
    // libpng keeps the addresses of messages and source, so both must outlive png.
    Messages messages;
    Source source{file};
    png_structp png = libpng().png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, onError, onWarning);
    png_infop info = png ? libpng().png_create_info_struct(png) : nullptr;
    ReadLayout layout;
    bool ok = png && info;
    if (ok) {
        libpng().png_set_read_fn(png, &source, readFromMemory);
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
        // Without a pHYs chunk the two values keep their 0. The unit is read but not passed on.
        libpng().png_get_pHYs(png, info, &image.pixelsPerUnitX, &image.pixelsPerUnitY, &unit);
        png_textp texts = nullptr;
        // The texts belong to info, so they are copied before it is destroyed below.
        const int count = libpng().png_get_text(png, info, &texts, nullptr);
        for (int i = 0; i < count && image.texts.size() < PngTextsKept; ++i)
            if (texts[i].key && texts[i].text)
                image.texts.push_back(
                    {std::string(texts[i].key).substr(0, PngTextBytesKept),
                     std::string(texts[i].text, std::min(texts[i].text_length, PngTextBytesKept))});
    }
    libpng().png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = messages.error.empty() ? "out of memory" : messages.error;
        return {};
    }
    for (uint32_t& pixel : image.argb) {
        uint8_t p[4];
        // Copying the word out as bytes gives R, G, B, A on a machine of either byte order.
        std::memcpy(p, &pixel, 4);
        const uint32_t a = p[3];
        // Adding 127 rounds to the nearest: colour 101 at alpha 128 is 12,928 / 255 = 50.7 and
        // gives 51. Alpha 0 gives 0 for every colour.
        auto times = [a](uint8_t c) { return (c * a + 127) / 255; };
        pixel = a << 24 | times(p[0]) << 16 | times(p[1]) << 8 | times(p[2]);
    }
    return image;
}

} // namespace miravelt
