#include "hosts/common/png_convert.h"

#include "display/pixel.h"
#include "files/picture_format.h"
#include "platform/host/host_files.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"

#include <array>

namespace miravelt {

namespace {

constexpr std::size_t LargestPngBytes = 256u << 20;
// A TIPC pixel is 5/9 as wide as it is high: 720 x 300 fill a 4:3 screen.
constexpr uint32_t PixelsPerUnitAcross = 9;
constexpr uint32_t PixelsPerUnitDown = 5;

const char* describe(PictureCheck check) {
    switch (check) {
    case PictureCheck::Complete:
        return "complete";
    case PictureCheck::EndsEarly:
        return "its data ends before the three planes are covered";
    case PictureCheck::EmptyRecord:
        return "a record has the count 0";
    case PictureCheck::RecordTooLong:
        return "a record runs past the end of its plane";
    }
    return "broken";
}

uint8_t nearestColor(const uint8_t* rgb) {
    uint8_t best = 0;
    int bestDistance = 1 << 30;
    for (uint8_t c = 0; c < 8; ++c) {
        const uint32_t p = colorRgb(c);
        const int dr = rgb[0] - static_cast<int>((p >> 16) & 0xFF);
        const int dg = rgb[1] - static_cast<int>((p >> 8) & 0xFF);
        const int db = rgb[2] - static_cast<int>(p & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

bool pictureToPng(const std::filesystem::path& picture, const std::filesystem::path& png,
                  std::string& error) {
    // A picture file says all it has to say within its first PictureFileMaxBytes.
    const auto file = readHostFile(picture, PictureFileMaxBytes, error);
    if (!file) return false;
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    const PicturePlanes planes = {display.planeBytes(Plane::Blue).first(PicturePlaneBytes),
                                  display.planeBytes(Plane::Red).first(PicturePlaneBytes),
                                  display.planeBytes(Plane::Green).first(PicturePlaneBytes)};
    if (const PictureCheck check = decodePictureBytes(*file, planes); check != PictureCheck::Complete) {
        error = picture.string() + " is not a picture file: " + describe(check);
        return false;
    }
    IndexedImage image;
    image.width = CanvasWidth;
    image.height = CanvasHeight;
    image.indices.resize(static_cast<std::size_t>(CanvasWidth) * CanvasHeight);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            image.indices[static_cast<std::size_t>(y) * CanvasWidth + x] = pixelColor(display, x, y);
    for (int c = 0; c < 8; ++c) image.palette.push_back(colorRgb(c));
    image.pixelsPerUnitX = PixelsPerUnitAcross;
    image.pixelsPerUnitY = PixelsPerUnitDown;
    const auto bytes = encodeIndexedPng(image, error);
    return bytes && writeHostFile(png, *bytes, error);
}

std::optional<std::vector<uint8_t>> pictureOfPng(std::span<const uint8_t> png, std::string& error) {
    const auto image = decodePng(png, CanvasWidth, CanvasHeight, error);
    if (!image) return {};
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            setPixel(display, x, y,
                     nearestColor(&image->rgb[3 * (static_cast<std::size_t>(y) * image->width + x)]));
    return encodePictureBytes(
        {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red), display.planeBytes(Plane::Green)});
}

bool pngToPicture(const std::filesystem::path& png, const std::filesystem::path& picture,
                  std::string& error) {
    const auto file = readHostFile(png, LargestPngBytes, error);
    if (!file) return false;
    const auto bytes = pictureOfPng(*file, error);
    if (!bytes) {
        error = "cannot read " + png.string() + ": " + error;
        return false;
    }
    return writeHostFile(picture, *bytes, error);
}

} // namespace miravelt
