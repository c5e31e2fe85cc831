// fuzz options: -max_len=100000
//
// The PNG import (--from-png) on any file: pictureOfPng refuses it with a
// message, or makes a whole picture file of it: the image's top-left
// 720 x 300 pixels as the PNG reader gives them, each of the eight colours
// kept as it is, black where the image does not reach.

#include "display/pixel.h"
#include "files/picture_format.h"
#include "fuzz_support.h"
#include "hosts/common/png_convert.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"

#include <string>
#include <vector>

using namespace miravelt;

namespace {

constexpr uint64_t ComparedPixels = 2048 * 2048;

// The colour number whose colour this is, or none.
FUZZ_CHECKER int exactColor(const uint8_t* rgb) {
    const uint32_t value = static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    for (int c = 0; c < 8; ++c)
        if ((colorRgb(c) & 0xFFFFFF) == value) return c;
    return -1;
}

// Black beyond the image; within it each pixel of one of the eight colours in that colour.
FUZZ_CHECKER bool pictureOfImage(const DisplayMemory& display, const RgbImage& image) {
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            const uint8_t got = pixelColor(display, x, y);
            if (x >= image.width || y >= image.height) {
                if (got != 0) return false;
                continue;
            }
            const int exact = exactColor(&image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)]);
            if (exact >= 0 && got != exact) return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    std::string error;
    const auto picture = pictureOfPng(file, error);
    if (!picture) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(picture->size() <= PictureFileMaxBytes);
    static std::vector<uint8_t> memory(DisplayMemoryBytes);
    DisplayMemory display(memory);
    const PicturePlanes planes = {display.planeBytes(Plane::Blue).first(PicturePlaneBytes),
                                  display.planeBytes(Plane::Red).first(PicturePlaneBytes),
                                  display.planeBytes(Plane::Green).first(PicturePlaneBytes)};
    FUZZ_CHECK(decodePictureBytes(*picture, planes) == PictureCheck::Complete);

    // The image read once more to compare with, unless its header (always the first chunk) makes
    // that long.
    const auto header = [&](std::size_t at) {
        return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
               data[at + 3];
    };
    if (uint64_t{header(16)} * header(20) > ComparedPixels) return 0;
    std::string readError;
    const auto image = decodePng(file, CanvasWidth, CanvasHeight, readError);
    FUZZ_CHECK(image.has_value());
    FUZZ_CHECK(image->width >= 1 && image->width <= CanvasWidth && image->height >= 1 &&
               image->height <= CanvasHeight);
    FUZZ_CHECK(image->rgb.size() == 3 * static_cast<std::size_t>(image->width) * image->height);
    FUZZ_CHECK(pictureOfImage(display, *image));
    return 0;
}
