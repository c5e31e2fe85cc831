#include "hosts/common/png_convert.h"

#include "display/pixel.h"
#include "files/picture_format.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"
#include "support/png_reading.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <png.h>
#include <random>
#include <sys/wait.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

struct Picture {
    std::vector<uint8_t> memory = std::vector<uint8_t>(DisplayMemoryBytes, 0);
    DisplayMemory display{memory};
    std::vector<uint8_t> file() const {
        return encodePictureBytes({display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red),
                                   display.planeBytes(Plane::Green)});
    }
    static Picture of(const std::vector<uint8_t>& file) {
        Picture p;
        const PictureCheck check =
            decodePictureBytes(file, {p.display.planeBytes(Plane::Blue), p.display.planeBytes(Plane::Red),
                                      p.display.planeBytes(Plane::Green)});
        EXPECT_EQ(check, PictureCheck::Complete);
        return p;
    }
};

TEST(PngConvert, PictureToPngAndBackIsTheSameFile) {
    ScratchDir dir;
    Picture picture;
    std::mt19937 random(4);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            setPixel(picture.display, x, y, static_cast<uint8_t>(y < 150 ? random() % 8 : (x / 90) % 8));
    writeBytes(dir / "IN.PIC", picture.file());
    std::string error;
    ASSERT_TRUE(pictureToPng(dir / "IN.PIC", dir / "out.png", error)) << error;
    ASSERT_TRUE(pngToPicture(dir / "out.png", dir / "BACK.PIC", error)) << error;
    EXPECT_EQ(readBytes(dir / "BACK.PIC"), picture.file());

    // An indexed PNG in the eight colours with the TIPC's pixel shape, every pixel the picture's.
    const auto png = readBytes(dir / "out.png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 8u);
    png_image_free(&image);
    const auto read = test::readPng(dir / "out.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 720);
    EXPECT_EQ(read->height, 300);
    EXPECT_EQ(read->pixelsPerMetreX, 9u);
    EXPECT_EQ(read->pixelsPerMetreY, 5u);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            ASSERT_EQ(read->at(x, y), colorRgb(pixelColor(picture.display, x, y)) & 0xFFFFFF)
                << x << "," << y;
}

TEST(PngConvert, OtherSizesAreCutOrPaddedAndColoursMapToTheNearest) {
    ScratchDir dir;
    struct Case {
        int width, height;
    };
    for (const Case size : {Case{800, 320}, Case{100, 50}, Case{720, 300}}) {
        IndexedImage image;
        image.width = size.width;
        image.height = size.height;
        // Colours off the eight: each maps to the nearest by RGB distance.
        image.palette = {0xFF000000u | 0xC81E64u, 0xFF000000u | 0x7F8080u, 0xFF000000u | 0x101010u,
                         0xFF000000u | 0xF0F0F0u};
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) image.indices.push_back(static_cast<uint8_t>((x + y) % 4));
        std::string error;
        const auto png = encodeIndexedPng(image, error);
        ASSERT_TRUE(png) << error;
        writeBytes(dir / "in.png", *png);
        ASSERT_TRUE(pngToPicture(dir / "in.png", dir / "OUT.PIC", error)) << error;
        const Picture back = Picture::of(readBytes(dir / "OUT.PIC"));
        const uint8_t nearest[4] = {2, 5, 0,
                                    7}; // red; cyan (red 127 is nearer 0, 128 nearer 255); black; white
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x) {
                const uint8_t want = x < size.width && y < size.height ? nearest[(x + y) % 4] : 0;
                ASSERT_EQ(pixelColor(back.display, x, y), want)
                    << size.width << "x" << size.height << " at " << x << "," << y;
            }
    }
}

TEST(PngConvert, BadInputGivesStatusTwoAndLeavesNoOutput) {
    ScratchDir dir;
    Picture picture;
    setPixel(picture.display, 3, 3, 5);
    writeBytes(dir / "GOOD.PIC", picture.file());
    std::string error;
    ASSERT_TRUE(pictureToPng(dir / "GOOD.PIC", dir / "good.png", error)) << error;
    const auto png = readBytes(dir / "good.png");
    writeBytes(dir / "cut.png", {png.begin(), png.end() - 20});
    writeBytes(dir / "text.png", {'h', 'e', 'l', 'l', 'o'});
    const auto pic = picture.file();
    writeBytes(dir / "CUT.PIC", {pic.begin(), pic.end() - 1});

    for (const char* arguments :
         {"--from-png cut.png OUT.PIC", "--from-png text.png OUT.PIC", "--from-png none.png OUT.PIC",
          "--to-png CUT.PIC out.png", "--to-png NONE.PIC out.png", "--to-png GOOD.PIC nofolder/out.png",
          "--to-png GOOD.PIC"}) {
        const std::string command = "cd '" + dir.path().string() + "' && '" MIRAVELT_BINARY "' " + arguments +
                                    " >stdout.txt 2>stderr.txt";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << arguments;
        EXPECT_FALSE(readBytes(dir / "stderr.txt").empty()) << arguments;
        EXPECT_FALSE(std::filesystem::exists(dir / "OUT.PIC")) << arguments;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << arguments;
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0) << "no temporary file left";
}

} // namespace
} // namespace miravelt
