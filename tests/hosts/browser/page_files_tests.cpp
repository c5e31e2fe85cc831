#include "hosts/browser/page_files.h"

#include "display/pixel.h"
#include "files/block_format.h"
#include "files/pattern_format.h"
#include "files/picture_format.h"
#include "platform/video/marks_record.h"
#include "platform/video/screen_renderer.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <array>

namespace miravelt {
namespace {

const std::filesystem::path Source = MIRAVELT_SOURCE_DIR;

std::vector<uint8_t> pictureOfPlanes(std::vector<uint8_t> memory) {
    memory.resize(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    return encodePictureBytes(
        {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red), display.planeBytes(Plane::Green)});
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, std::size_t less) {
    bytes.resize(bytes.size() - less);
    return bytes;
}

// The desktop's readers decide, by the name's extension: whole files go onto
// drive C: under their DOS name, anything else is refused and named.
TEST(PageFiles, UploadsAreCheckedByTheReaderOfTheirKind) {
    const auto picture = pictureOfPlanes(test::patternedDisplay());
    const auto block = test::readBytes(Source / "tests/fuzz/corpus/block_file/first");
    ASSERT_EQ(checkBlockFile(block), BlockFileCheck::Complete);
    const std::array<uint8_t, 6> cells = {1, 2, 3, 4, 5, 6};
    const auto pattern = patternFileBytes({3, 2, cells});
    const auto font = test::readBytes(Source / "data/fonts/GOTHIC.FON");
    auto overfull = font;
    overfull[0] = 64; // a glyph of 64 strokes
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string dosName;
        std::string message;
    };
    const Case cases[] = {
        {"garden.pic", picture, "GARDEN.PIC", "GARDEN.PIC is on drive C:"},
        {"GARDEN.PIC", cut(picture, 3), "",
         "GARDEN.PIC was refused: its data ends before the three planes are covered; nothing was changed"},
        {"b.blk", block, "B.BLK", "B.BLK is on drive C:"},
        {"b.blk", cut(block, 1), "", "B.BLK was refused: it ends before its block does; nothing was changed"},
        {"Tiles.Pat", pattern, "TILES.PAT", "TILES.PAT is on drive C:"},
        {"tiles.pat",
         {3, 0, 2, 0, 1, 2, 3, 4, 5, 9},
         "",
         "TILES.PAT was refused: a cell has a colour above 7; nothing was changed"},
        {"gothic.fon", font, "GOTHIC.FON", "GOTHIC.FON is on drive C:"},
        {"gothic.fon", overfull, "",
         "GOTHIC.FON was refused: a glyph has more than 63 strokes; nothing was changed"},
        {"notes.txt",
         {'h', 'i'},
         "",
         "notes.txt is not a picture, block, pattern, font or PNG file; nothing was changed"},
        {"my garden.pic", picture, "",
         "my garden.pic is not a DOS name (up to 8 letters or digits, a dot and 3); nothing was changed"},
        {"toolongname.pic", picture, "",
         "toolongname.pic is not a DOS name (up to 8 letters or digits, a dot and 3); nothing was changed"},
    };
    for (const Case& c : cases) {
        const Upload upload = checkUpload(c.name, c.bytes);
        EXPECT_EQ(upload.dosName, c.dosName) << c.name;
        EXPECT_EQ(upload.message, c.message) << c.name;
    }
    EXPECT_EQ(pictureNameForImage("holiday photo.png").dosName, "");
    EXPECT_EQ(pictureNameForImage("sunset.png").dosName, "SUNSET.PIC");
    EXPECT_EQ(pictureNameForImage("averylongname.png").dosName, "AVERYLON.PIC");
}

uint8_t colorAt(const std::vector<uint8_t>& pictureFile, int x, int y) {
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    EXPECT_EQ(decodePictureBytes(pictureFile, {display.planeBytes(Plane::Blue).first(PicturePlaneBytes),
                                               display.planeBytes(Plane::Red).first(PicturePlaneBytes),
                                               display.planeBytes(Plane::Green).first(PicturePlaneBytes)}),
              PictureCheck::Complete);
    return pixelColor(display, x, y);
}

// The canvas's pixels of a PNG become a picture: the nearest colour, a
// transparent pixel on black, the top-left 720 x 300 kept, the rest black.
TEST(PageFiles, ImagePixelsBecomeAPictureInTheEightColours) {
    const int width = 800, height = 2;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    auto put = [&](int x, int y, std::array<uint8_t, 4> p) {
        std::copy(p.begin(), p.end(), rgba.begin() + 4 * (static_cast<std::ptrdiff_t>(y) * width + x));
    };
    put(0, 0, {250, 10, 5, 255});    // near red
    put(1, 0, {200, 200, 210, 255}); // near white
    put(2, 0, {255, 255, 255, 0});   // transparent white: black
    put(3, 1, {0, 0, 200, 255});     // near blue
    put(719, 0, {0, 255, 0, 255});
    put(720, 0, {255, 255, 255, 255}); // beyond the picture: cut
    const auto picture = pictureOfRgba(rgba, width, height);
    const auto colorOf = [](uint32_t rgb) {
        for (int c = 0; c < 8; ++c)
            if ((colorRgb(c) & 0xFFFFFF) == rgb) return c;
        return -1;
    };
    EXPECT_EQ(colorAt(picture, 0, 0), colorOf(0xFF0000));
    EXPECT_EQ(colorAt(picture, 1, 0), colorOf(0xFFFFFF));
    EXPECT_EQ(colorAt(picture, 2, 0), 0);
    EXPECT_EQ(colorAt(picture, 3, 1), colorOf(0x0000FF));
    EXPECT_EQ(colorAt(picture, 719, 0), colorOf(0x00FF00));
    EXPECT_EQ(colorAt(picture, 0, 2), 0) << "padded below the image";
}

// What goes out is the picture the next start would find.
TEST(PageFiles, WhatGoesOutIsThePictureWithoutItsMarks) {
    const auto clean = test::patternedDisplay();
    std::vector<uint8_t> marks(MarksRecordBytes, 0);
    initialiseMarksRecord(marks, 0, 0);
    std::vector<uint8_t> display = clean;
    DisplayMemory memory(display);
    MarksRecord record(marks);
    record.takeCheckpoint(memory);
    for (int x = 0; x < 100; ++x) setPixel(memory, x, 50, 7); // a rubber band
    ASSERT_NE(display, clean);
    const auto out = displayWithoutMarks(display, marks);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 3 * PlaneWindowBytes, clean.begin()));
    EXPECT_EQ(pictureFileOf(out), pictureOfPlanes(clean));
    EXPECT_NE(pictureFileOf(display), pictureOfPlanes(clean)) << "the marks are in the display";
    const auto rgba = pictureRgbaOf(out);
    ASSERT_EQ(rgba.size(), 720u * 300 * 4);
    std::vector<uint8_t> copy = out;
    const DisplayMemory outMemory(copy);
    for (int x : {5, 60, 719}) {
        const std::size_t at = 4 * (50 * 720 + static_cast<std::size_t>(x));
        const uint32_t rgb = static_cast<uint32_t>(rgba[at] << 16 | rgba[at + 1] << 8 | rgba[at + 2]);
        EXPECT_EQ(rgb, colorRgb(pixelColor(outMemory, x, 50)) & 0xFFFFFF) << x;
    }
}

} // namespace
} // namespace miravelt
