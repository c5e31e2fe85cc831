/*
 * Checks the files that go in and out of the browser page against the desktop's own readers,
 * importer and exporter. Uploads are judged by name and bytes, and an empty DOS name in the answer
 * means refusal. Images take two paths: the desktop's importPng reads the PNG itself, while the
 * page gets the same bytes plus RGBA pixels that the helpers here make as a browser would, and
 * both must end in equal files. The last test draws a mark over a checkpointed display and expects
 * every outgoing form to show the picture beneath it. The tests share no changing state, so their
 * order is free.
 */
#include "hosts/browser/page_files.h"

#include "display/pixel.h"
#include "files/block_format.h"
#include "files/pattern_format.h"
#include "files/picture_format.h"
#include "hosts/common/color_grid.h"
#include "hosts/common/png_export.h"
#include "hosts/common/png_import.h"
#include "platform/host/png_image.h"
#include "platform/video/marks_record.h"
#include "platform/video/screen_renderer.h"
#include "support/png_fixtures.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <array>

namespace miravelt {
namespace {

const std::filesystem::path Source = MIRAVELT_SOURCE_DIR;

// Takes its bytes by value because they are padded with zeros, or cut, to the full display size
// before DisplayMemory is laid over them. The planes go to the encoder in the order blue, red,
// green.
std::vector<uint8_t> pictureOfPlanes(std::vector<uint8_t> memory) {
    memory.resize(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    return encodePictureBytes(
        {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red), display.planeBytes(Plane::Green)});
}

// The bytes must number at least less; otherwise the subtraction wraps round and resize throws.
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
    // Six cells fill the 3 by 2 pattern and all lie within 0 to 7. The refused tiles.pat below has
    // the same size, 3 and 2 as words with the low byte first, but ends in a 9.
    const std::array<uint8_t, 6> cells = {1, 2, 3, 4, 5, 6};
    const auto pattern = patternFileBytes({3, 2, cells});
    const auto font = test::readBytes(Source / "data/fonts/GOTHIC.FON");
    // Only one byte differs from the font that is accepted, so the stroke count alone decides the
    // refusal.
    auto overfull = font;
    overfull[0] = 64; // a glyph of 64 strokes
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string dosName;
        std::string message;
    };
    // Good and bad files stand in pairs under the same name, so the bytes make the difference. A
    // message uses the DOS name once the name is a valid one, and otherwise repeats the name as
    // given.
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
}

// A PNG takes the name before .png when that is a file of ours, else NAME.PIC.
TEST(PageFiles, AnImageTakesTheNameOfWhatItIsAnExportOf) {
    // Only .png is taken off first. What is left keeps its extension if that is one of ours, so
    // garden.blk stays a block, while notes.txt loses .txt and becomes a picture. Long names are
    // cut to eight letters, but a space or an empty name gives no DOS name at all.
    const std::pair<const char*, const char*> cases[] = {
        {"sunset.png", "SUNSET.PIC"},     {"averylongname.png", "AVERYLON.PIC"},
        {"garden.blk.png", "GARDEN.BLK"}, {"Tiles.PAT.png", "TILES.PAT"},
        {"x.pic.PNG", "X.PIC"},           {"notes.txt.png", "NOTES.PIC"},
        {"holiday photo.png", ""},        {".png", ""},
    };
    for (const auto& [name, dosName] : cases) EXPECT_EQ(nameForImage(name).dosName, dosName) << name;
}

// The pixels a browser gives of a PNG: 8-bit RGBA, not premultiplied.
std::vector<uint8_t> browserPixels(std::span<const uint8_t> png) {
    std::string error;
    const auto image = decodePng(png, error);
    EXPECT_TRUE(image) << error;
    std::vector<uint8_t> rgba;
    // A PNG that cannot be decoded has already failed the expectation above; the empty vector then
    // gives no pixels instead of reading a missing image.
    for (const uint32_t p : image ? image->argb : std::vector<uint32_t>{}) {
        const uint32_t a = p >> 24;
        // Undoes the premultiplying with rounding: a channel of 64 under alpha 128 gives (64 * 255
        // + 64) / 128 = 128. Alpha 0 gives 0 and avoids dividing by zero, and the cap keeps a
        // channel larger than its alpha within a byte.
        auto straight = [a](uint32_t c) { return a ? std::min(255u, (c * 255 + a / 2) / a) : 0; };
        for (const uint32_t c :
             {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF), a})
            rgba.push_back(static_cast<uint8_t>(c));
    }
    return rgba;
}

ImageUpload importThroughTheBrowser(const std::string& name, const std::vector<uint8_t>& png) {
    std::string error;
    const auto image = decodePng(png, error);
    // The size comes from the decoded image, as a browser would report it, and is 0 by 0 when
    // decoding fails.
    return importImage(name, png, browserPixels(png), image ? image->width : 0, image ? image->height : 0);
}

ColorGrid gridOf(FileKind kind, const std::vector<uint8_t>& file) {
    std::string error;
    auto grid = gridOfFile(kind, file, error);
    EXPECT_TRUE(grid) << error;
    // A function that returns a value cannot use ASSERT, so a failed read is recorded and the
    // caller goes on with an empty grid.
    return grid ? *grid : ColorGrid{};
}

// An image that is no export is the desktop's --from-png --crop of it, byte
// for byte: cut, padded, dithered, transparency on black, as the browser reads it.
TEST(PageFiles, AnImageIsTheDesktopsCropOfIt) {
    // The casts wrap at 65,536, so red starts again at x = 199 in row 0. The colours therefore
    // change sharply as well as gradually, and depend on the position alone.
    const auto photo = [](int x, int y) {
        return test::Rgba16{static_cast<uint16_t>(x * 331 + y * 17), static_cast<uint16_t>(y * 907),
                            static_cast<uint16_t>((x ^ y) * 1201), 0xFFFF};
    };
    // Colours run in threes along a row and shift by one with each row. Multiplying by 0x101
    // repeats the byte, so FFh becomes FFFFh and the 16-bit sample stands for exactly the same
    // colour. Pixels where x + y divides by 5 are fully transparent.
    const auto eightColoursSeeThrough = [](int x, int y) {
        const uint32_t rgb = colorRgb((x / 3 + y) % 8);
        const auto wide = [](uint32_t c) { return static_cast<uint16_t>((c & 0xFF) * 0x101); };
        return test::Rgba16{wide(rgb >> 16), wide(rgb >> 8), wide(rgb),
                            static_cast<uint16_t>((x + y) % 5 == 0 ? 0 : 0xFFFF)};
    };
    struct Case {
        const char* what;
        std::string name;
        test::PngFixture png;
        FileKind kind;
    };
    const test::PngKind rgb{"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8};
    const test::PngKind rgba{"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8};
    const test::PngKind palette{"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4};
    // The kind must agree with the name: the desktop is told the kind, but the page works it out
    // from the name, as with piece.blk.png.
    const Case cases[] = {
        {"a photo wider and taller than the picture", "photo.png", test::makePngFixture(rgb, 800, 320, photo),
         FileKind::Picture},
        {"a small image of the eight colours, partly transparent", "small.png",
         test::makePngFixture(rgba, 50, 20, eightColoursSeeThrough), FileKind::Picture},
        {"a palette image as a block", "piece.blk.png",
         test::makePngFixture(palette, 300, 9, eightColoursSeeThrough), FileKind::Block},
        {"a photo as a pattern", "tiles.pat.png", test::makePngFixture(rgb, 40, 3, photo), FileKind::Pattern},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything but the crop stays at its default, because the page offers no options to
        // match others.
        ImportOptions crop;
        crop.crop = true;
        const ImportResult desktop = importPng(c.png.bytes, c.kind, crop);
        ASSERT_TRUE(desktop.grid) << desktop.error;
        const ImageUpload page = importThroughTheBrowser(c.name, c.png.bytes);
        ASSERT_NE(page.upload.dosName, "") << page.upload.message;
        // The right side is an optional, so this also fails when the desktop's grid makes no file.
        EXPECT_EQ(page.file, fileOfGrid(c.kind, *desktop.grid));
        // What the desktop warns of, after the name.
        std::string said = page.upload.dosName + " is on drive C:";
        // With warnings A and B the message ends "is on drive C: A; B"; with none it ends at the
        // colon.
        for (std::size_t i = 0; i < desktop.warnings.size(); ++i)
            said += (i ? "; " : " ") + desktop.warnings[i];
        EXPECT_EQ(page.upload.message, said);
    }
}

// What the desktop and the page export comes back as it was, in either shape:
// a picture, and a block with its corners.
TEST(PageFiles, AnExportComesBackAsItWas) {
    const auto picture = pictureOfPlanes(test::patternedDisplay());
    const auto block = test::readBytes(Source / "tests/fuzz/corpus/block_file/first");
    struct Case {
        const char* what;
        std::string name;
        FileKind kind;
        std::vector<uint8_t> file;
        ExportOptions options;
    };
    const Case cases[] = {
        {"a picture in the screen's shape", "garden.png", FileKind::Picture, picture, {}},
        {"a picture at scale 3", "garden.png", FileKind::Picture, picture, {3, false}},
        {"a picture exact", "garden.png", FileKind::Picture, picture, {1, true}},
        {"a block in the screen's shape", "b.blk.png", FileKind::Block, block, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto png = exportPng(c.kind, gridOf(c.kind, c.file), c.options, error);
        ASSERT_TRUE(png) << error;
        const ImageUpload page = importThroughTheBrowser(c.name, *png);
        // Nothing may follow the colon: an export that comes back whole has nothing to warn of.
        EXPECT_EQ(page.upload.message, page.upload.dosName + " is on drive C:");
        // The file the desktop's --from-png makes of it, which for a block is the block file itself.
        EXPECT_EQ(page.file, fileOfGrid(c.kind, gridOf(c.kind, c.file)));
        if (c.kind == FileKind::Block) {
            EXPECT_EQ(page.file, c.file);
        }
    }
    // The page's own export is the desktop's --to-png of its picture file.
    const auto display = test::patternedDisplay();
    std::string error;
    const auto desktop =
        exportPng(FileKind::Picture, gridOf(FileKind::Picture, pictureFileOf(display)), {}, error);
    ASSERT_TRUE(desktop) << error;
    EXPECT_EQ(picturePngOf(display), *desktop);
}

// Refused before the browser reads it, or after: what is no PNG, what is
// larger than the desktop takes, and pixels that are not the file's.
TEST(PageFiles, AnImageThatCannotBeTakenChangesNothing) {
    const test::PngKind rgb{"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8};
    const auto png = test::makePngFixture(rgb, 4, 3, [](int, int) { return test::Rgba16{}; }).bytes;
    auto huge = png;
    // Bytes 16 to 19 hold the width, high byte first, after the 8-byte signature and the chunk's
    // length and type. The height stays 3, so the 196,608 pixels are within the total and only the
    // side is too long. The chunk's checksum is left as it was, so the size must be reported ahead
    // of any complaint about that.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00; // 65,536 wide
    EXPECT_EQ(
        checkImage("big.png", huge).message,
        "big.png was refused: the image is 65,536 x 3 pixels, beyond the 16,384 either way and 67,108,864 "
        "in all that are taken; nothing was changed");
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(checkImage("hello.png", text).message,
              "hello.png was refused: it is not a PNG file; nothing was changed");
    EXPECT_EQ(checkImage("my photo.png", png).dosName, "");
    EXPECT_EQ(checkImage("photo.png", png).dosName, "PHOTO.PIC");
    const auto rgba = browserPixels(png);
    // 3 by 4 needs the same 48 bytes as 4 by 3, so the length cannot tell them apart and the sides
    // themselves must be compared with the file's. The last case has the right sides but 47 bytes.
    const ImageUpload otherSize = importImage("photo.png", png, rgba, 3, 4);
    EXPECT_EQ(otherSize.upload.dosName, "");
    EXPECT_TRUE(otherSize.file.empty());
    EXPECT_EQ(importImage("photo.png", png, std::span(rgba).first(rgba.size() - 1), 4, 3).upload.dosName, "");
}

// What goes out is the picture the next start would find.
TEST(PageFiles, WhatGoesOutIsThePictureWithoutItsMarks) {
    const auto clean = test::patternedDisplay();
    std::vector<uint8_t> marks(MarksRecordBytes, 0);
    initialiseMarksRecord(marks, 0, 0);
    std::vector<uint8_t> display = clean;
    DisplayMemory memory(display);
    MarksRecord record(marks);
    // The checkpoint must come before the drawing, since it is the state that displayWithoutMarks
    // goes back to. Both objects work directly on the vectors here, so later changes show in
    // display and marks.
    record.takeCheckpoint(memory);
    for (int x = 0; x < 100; ++x) setPixel(memory, x, 50, 7); // a rubber band
    // Had the row been colour 7 already, the band would change nothing and the rest would prove
    // nothing.
    ASSERT_NE(display, clean);
    const auto out = displayWithoutMarks(display, marks);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 3 * PlaneWindowBytes, clean.begin()));
    EXPECT_EQ(pictureFileOf(out), pictureOfPlanes(clean));
    EXPECT_NE(pictureFileOf(display), pictureOfPlanes(clean)) << "the marks are in the display";
    const auto rgba = pictureRgbaOf(out);
    // Stops the test here on a wrong size, because the loop below indexes into these bytes.
    ASSERT_EQ(rgba.size(), 720u * 300 * 4);
    std::vector<uint8_t> copy = out;
    const DisplayMemory outMemory(copy);
    // Columns 5 and 60 lie under the band, which covers 0 to 99; 719 is the last column and
    // outside it. For x = 5 the pixel starts at byte 4 * (50 * 720 + 5) = 144,020.
    for (int x : {5, 60, 719}) {
        const std::size_t at = 4 * (50 * 720 + static_cast<std::size_t>(x));
        const uint32_t rgb = static_cast<uint32_t>(rgba[at] << 16 | rgba[at + 1] << 8 | rgba[at + 2]);
        EXPECT_EQ(rgb, colorRgb(pixelColor(outMemory, x, 50)) & 0xFFFFFF) << x;
    }
}

} // namespace
} // namespace miravelt
