// Pictures, blocks and patterns out to PNG images and back, one at a time or
// many into a folder, through the files and the program's command line.

#include "hosts/common/png_convert.h"

#include "core/state/conic_state.h"
#include "display/pixel.h"
#include "draw/conic_figures.h"
#include "files/block_format.h"
#include "files/pattern_format.h"
#include "files/picture_format.h"
#include "hosts/common/export_shape.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"
#include "platform/video/screen_scaler.h"
#include "support/png_reading.h"
#include "support/scenario.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <png.h>
#include <random>
#include <sys/wait.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

// Holds a whole picture in memory of its own, with file() and of() as the two ways between display
// planes and the bytes of a picture file. memory must stay declared before display: members are
// initialised in that order, and display is built on memory. Both directions list the planes as
// blue, red, green; a different order in one of them would swap colours.
struct Picture {
    std::vector<uint8_t> memory = std::vector<uint8_t>(DisplayMemoryBytes, 0);
    DisplayMemory display{memory};
    std::vector<uint8_t> file() const {
        return encodePictureBytes({display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red),
                                   display.planeBytes(Plane::Green)});
    }
    // EXPECT rather than ASSERT because the function returns a value, and ASSERT works just in
    // void functions. Bytes that do not decode completely therefore record a failure, and the
    // picture is still returned.
    static Picture of(const std::vector<uint8_t>& file) {
        Picture p;
        const PictureCheck check =
            decodePictureBytes(file, {p.display.planeBytes(Plane::Blue), p.display.planeBytes(Plane::Red),
                                      p.display.planeBytes(Plane::Green)});
        EXPECT_EQ(check, PictureCheck::Complete);
        return p;
    }
};

// The upper 150 rows are noise; the lower 150 are eight upright bars of 90 pixels, one for each
// colour, since x / 90 runs from 0 to 7 over 720 columns. The generator's sequence is fixed by the
// standard, so one seed gives the same picture on each run.
Picture randomPicture(unsigned seed) {
    Picture picture;
    std::mt19937 random(seed);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            setPixel(picture.display, x, y, static_cast<uint8_t>(y < 150 ? random() % 8 : (x / 90) % 8));
    return picture;
}

// The header is made first because it decides how many colours the file needs: one byte of 0 to 7
// for each pixel of its width times height. The result is dereferenced unchecked, so callers must
// pass a size and words per row that the format accepts.
std::vector<uint8_t> randomBlockFile(int dx, int dy, int words, unsigned seed) {
    std::mt19937 random(seed);
    const BlockFileHeader header = blockFileHeader(dx, dy, words);
    std::vector<uint8_t> colors(static_cast<std::size_t>(header.widthPixels()) * header.heightRows());
    for (uint8_t& c : colors) c = static_cast<uint8_t>(random() % 8);
    return *blockFileBytes(header, colors);
}

// One colour of 0 to 7 for each cell. The counts go into 16-bit fields, so they have to fit there;
// the largest used here is 32 by 20.
std::vector<uint8_t> randomPatternFile(int columns, int rows, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> cells(static_cast<std::size_t>(columns) * rows);
    for (uint8_t& c : cells) c = static_cast<uint8_t>(random() % 8);
    return patternFileBytes({static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), cells});
}

// status is the program's exit status, or -1 when it did not exit by itself, for instance when a
// signal ended it.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs the real program through the shell inside the scratch folder, so the names in arguments,
// and those the program prints, are relative to it. arguments reaches the shell as it stands:
// characters special to the shell need quotes of their own, as '#12345' has further down.
ProgramRun runProgram(const ScratchDir& dir, const std::string& arguments) {
    const std::string command = "cd '" + dir.path().string() + "' && '" MIRAVELT_BINARY "' " + arguments +
                                " >stdout.txt 2>stderr.txt";
    // system() gives a wait status, not an exit status, so it has to be taken apart before it can
    // be compared with 0 or 2.
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto out = readBytes(dir / "stdout.txt"), err = readBytes(dir / "stderr.txt");
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    // Both capture files go again, so a test that looks through the folder finds what the program
    // left and not what this helper wrote.
    std::filesystem::remove(dir / "stdout.txt");
    std::filesystem::remove(dir / "stderr.txt");
    return run;
}

// Takes six files through five shapes each, file to PNG and back, and compares whole files rather
// than pixels. A block's cursor direction and its spare word per row cannot be seen in the pixels,
// so they too must survive the trip for the bytes to match.
TEST(PngConvert, EveryKindRoundTripsBitForBitInBothShapes) {
    ScratchDir dir;
    struct File {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const File files[] = {
        {"PIC.PIC", randomPicture(4).file()},
        // Cursor left of and below the anchor, and one word a row more than the width needs.
        {"BLOCK.BLK", randomBlockFile(-20, -7, 3, 5)},
        {"LARGEST.BLK", randomBlockFile(272, 149, 18, 6)},
        {"DOT.BLK", randomBlockFile(0, 0, 1, 7)},
        {"MIX.PAT", randomPatternFile(5, 3, 8)},
        {"LARGEST.PAT", randomPatternFile(32, 20, 9)},
    };
    const ExportOptions shapes[] = {{1, true}, {1, false}, {2, false}, {7, false}, {10, false}};
    for (const File& file : files) {
        writeBytes(dir / file.name, file.bytes);
        const FileKind kind = *fileKindOfName(file.name);
        std::string error;
        const ColorGrid grid = *gridOfFile(kind, file.bytes, error);
        for (const ExportOptions& shape : shapes) {
            const std::string what = std::string(file.name) + (shape.exact ? " exact" : " scale ") +
                                     (shape.exact ? "" : std::to_string(shape.scale));
            const ConvertOutcome out = convertToPng(dir / file.name, dir / "out.png", shape);
            ASSERT_TRUE(out.done) << what << ": " << out.error;
            const auto png = test::readPng(dir / "out.png");
            ASSERT_TRUE(png) << what;
            // Exact means one image pixel for each picture pixel. The screen shape stretches the
            // height by 9/5: a picture of 720 x 300 becomes 720 x 540 at scale 1 and 1440 x 1080
            // at scale 2.
            const ImageSize size = shape.exact ? ImageSize{grid.width, grid.height}
                                               : screenShapeSize(grid.width, grid.height, shape.scale);
            EXPECT_EQ((ImageSize{png->width, png->height}), size) << what;
            // The exact shape records the pixel's shape; the screen's has square pixels.
            EXPECT_EQ(png->pixelsPerMetreX, shape.exact ? 9u : 0u) << what;
            // 9 pixels per metre across against 5 down makes a pixel 1/9 wide and 1/5 high, so 1.8
            // times as high as wide. The pair carries a ratio, not a real printing size.
            EXPECT_EQ(png->pixelsPerMetreY, shape.exact ? 5u : 0u) << what;

            // The extension of the output name is what tells the conversion which kind of file to
            // make. The options stay at their defaults: the caller does not say which scale or
            // shape the PNG was written in.
            const std::string back =
                std::string("BACK") + std::filesystem::path(file.name).extension().string();
            const ConvertOutcome in = convertFromPng(dir / "out.png", dir / back, {});
            ASSERT_TRUE(in.done) << what << ": " << in.error;
            // Reading front() is harmless with no warnings, because the message after << is
            // evaluated just when the expectation fails.
            EXPECT_TRUE(in.warnings.empty()) << what << ": " << in.warnings.front();
            EXPECT_EQ(readBytes(dir / back), file.bytes) << what;
        }
    }
}

// A picture's rows are packed straight from its planes for a conversion, in
// as few bits as they need: each pixel stands for its colour as in its grid,
// and the file made of either comes back as the picture.
TEST(PngConvert, APictureIsPackedFromItsPlanesInTheBitsItNeeds) {
    struct Case {
        const char* name;
        Picture picture;
        int bits;
    };
    // Fills a picture with random picks from the list, which must not be empty since its size is
    // the divisor. The size is also the seed, so {2, 6} and {0, 7} get the same layout in
    // different colours.
    auto withColors = [](std::vector<uint8_t> colors) {
        Picture picture;
        std::mt19937 random(static_cast<unsigned>(colors.size()));
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                setPixel(picture.display, x, y, colors[random() % colors.size()]);
        return picture;
    };
    // The bits follow from how many planes vary, not from how many colours occur. Blue is 1, red 2
    // and green 4, so 2 and 6 differ in green alone and need 1 bit, while 0 and 7 differ in all
    // three. Three varying planes take 4 bits because an indexed PNG has depths of 1, 2, 4 and 8
    // but not 3. A picture of one colour still takes 1 bit.
    Case cases[] = {
        {"black", Picture{}, 1},
        {"white", withColors({7}), 1},
        {"red and yellow (green varies)", withColors({2, 6}), 1},
        {"black and white (all three vary)", withColors({0, 7}), 4},
        {"blue, cyan, magenta, white (red and green vary)", withColors({1, 5, 3, 7}), 2},
        {"noise", randomPicture(3), 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = c.picture.file();
        std::string error;
        const auto packed = packedPictureOf(file, error);
        ASSERT_TRUE(packed) << error;
        EXPECT_EQ(packed->bits, c.bits);
        const ColorGrid grid = *gridOfFile(FileKind::Picture, file, error);
        // Mismatches are counted and checked once, so a wrong packing gives one failure instead of
        // up to 216,000. An index means nothing by itself; it has to go through the packed
        // picture's own colour table before it is compared with the grid.
        int wrong = 0;
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                wrong += packed->colors[static_cast<std::size_t>(packed->indexAt(x, y))] != grid.at(x, y);
        EXPECT_EQ(wrong, 0);
        for (const ExportOptions shape :
             {ExportOptions{1, false}, ExportOptions{3, false}, ExportOptions{1, true}}) {
            const auto png = exportPng(FileKind::Picture, *packed, shape, error);
            ASSERT_TRUE(png) << error;
            const ImportResult back = importPng(*png, FileKind::Picture, {});
            ASSERT_TRUE(back.grid) << back.error;
            EXPECT_EQ(back.grid->colors, grid.colors)
                << "scale " << shape.scale << (shape.exact ? " exact" : "");
        }
    }
    std::string error;
    // Three bytes cannot be a picture: the result must be empty and the reason must be in error.
    EXPECT_FALSE(packedPictureOf(std::vector<uint8_t>{1, 2, 3}, error));
    EXPECT_NE(error.find("not a picture file"), std::string::npos) << error;
}

// Compares two separate paths from the same picture: the export to PNG, and the scaler that fills
// the window. If either changes its way of stretching 300 rows to 540, the pixels no longer agree.
TEST(PngConvert, APictureExportIsWhatTheWindowShowsAtThatSize) {
    ScratchDir dir;
    const Picture picture = randomPicture(11);
    writeBytes(dir / "IN.PIC", picture.file());
    // The screen as the window gets it: each pixel in its colour.
    std::vector<uint32_t> frame;
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) frame.push_back(colorRgb(pixelColor(picture.display, x, y)));
    for (const int scale : {1, 2, 3}) {
        ASSERT_TRUE(convertToPng(dir / "IN.PIC", dir / "out.png", {scale, false}).done);
        const auto png = test::readPng(dir / "out.png");
        ASSERT_TRUE(png);
        ScreenScaler window;
        // The nearest filter is needed for the comparison: it repeats source colours, whereas a
        // smoothing filter would mix in colours that the exported picture does not have.
        window.setView(720 * scale, 540 * scale, ScreenFilter::Nearest);
        const std::vector<uint32_t> view = window.scaled(frame);
        ASSERT_EQ(png->width, window.width());
        ASSERT_EQ(png->height, window.height());
        // The sizes are asserted first so that one index means the same place in both images. The
        // mask drops the top byte of the window's pixels and leaves red, green and blue.
        for (std::size_t i = 0; i < view.size(); ++i)
            ASSERT_EQ(png->pixels[i], view[i] & 0xFFFFFF) << "scale " << scale << " pixel " << i;
    }
}

TEST(PngConvert, ACircleDrawnInTheEditorIsRoundInTheExport) {
    // Radii whose vertical radius, 5/9 of the horizontal one, is whole: the editor's circle is then round.
    for (const int radius : {9, 45, 90, 135}) {
        test::Rig rig;
        // The anchor is radius columns from the cursor and 5/9 as many rows: 9 gives 5, 45 gives
        // 25, 90 gives 50 and 135 gives 75, all without a remainder. Another radius would be
        // rounded down here, and the figure would be slightly flat before the export had any part
        // in it.
        rig.ctx.input.cursor = {360, 150};
        rig.ctx.input.anchor = {static_cast<int16_t>(360 - radius),
                                static_cast<int16_t>(150 + radius * 5 / 9)};
        rig.ctx.conics.figureMode = LineMode::Final;
        rig.ctx.input.currentColor = 7;
        drawCircle(rig.ctx);
        ColorGrid grid{CanvasWidth, CanvasHeight, {}, {}};
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x) grid.colors.push_back(rig.pixel(x, y));
        for (const int scale : {1, 2, 4}) {
            std::string error;
            const auto bytes = exportPng(FileKind::Picture, grid, {scale, false}, error);
            ASSERT_TRUE(bytes) << error;
            const auto image = decodePng(*bytes, error);
            ASSERT_TRUE(image) << error;
            // The box starts inside out, so the first lit pixel sets all four sides. If nothing
            // was drawn, right stays at -1 and the assertion after the loops stops the test before
            // a width is computed.
            int left = image->width, right = -1, top = image->height, bottom = -1;
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    if (image->argb[static_cast<std::size_t>(y) * image->width + x] & 0xFFFFFF) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, left);
            // As wide as high in plain pixels, within one at the default scale; at any scale from the
            // middle of its leftmost picture pixel to the middle of its rightmost, as from top to bottom.
            const int width = right - left + 1, height = bottom - top + 1;
            if (scale == 1) {
                EXPECT_NEAR(width, height, 1) << "radius " << radius;
            }
            // One picture pixel is scale wide and 1.8 * scale high, and taking it off leaves the
            // distance between the middles of the outer pixels. With 19 columns and 11 rows at
            // scale 4, the box is 76 by about 79, yet 76 - 4 and 79.2 - 7.2 both give 72.
            EXPECT_NEAR(width - scale, height - 1.8 * scale, 1) << "radius " << radius << " scale " << scale;
            // Roundness alone would also hold for a figure that came out too small. The width must
            // exceed the diameter, because the pixels at both ends count: radius 9 at scale 1
            // needs more than 18.
            EXPECT_GT(right - left + 1, 2 * radius * scale) << "radius " << radius << " scale " << scale;
        }
    }
}

// Three sizes against the 720 x 300 canvas of 216,000 pixels: 800 x 320 loses 40,000 and pads
// none, 100 x 50 loses none and pads 211,000, and 720 x 300 fits exactly.
TEST(PngConvert, CropKeepsTheTopLeftAndMapsColoursToTheNearest) {
    ScratchDir dir;
    struct Case {
        int width, height;
        uint64_t cropped, padded;
    };
    for (const Case size :
         {Case{800, 320, 800 * 320 - 216000, 0}, Case{100, 50, 0, 216000 - 5000}, Case{720, 300, 0, 0}}) {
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
        ImportOptions crop;
        crop.crop = true;
        crop.dither = Dither::Nearest;
        // Blue is not among the four colours the palette maps to, so a padded pixel cannot be
        // mistaken for one from the image.
        crop.bars = 1;
        const ImportResult result = importPng(*png, FileKind::Picture, crop);
        ASSERT_TRUE(result.grid) << result.error;
        EXPECT_EQ(result.cropped, size.cropped);
        EXPECT_EQ(result.padded, size.padded);
        // No palette entry is one of the eight colours, so each kept pixel counts as changed:
        // 216,000 for the two larger images and 5,000 for 100 x 50. Cropped and padded pixels do
        // not count.
        EXPECT_EQ(result.changed, uint64_t(std::min(size.width, 720)) * std::min(size.height, 300));
        // One warning for the changed colours, and one more for cropping or padding where it
        // happened: 2, 2 and 1 for the three sizes.
        EXPECT_EQ(result.warnings.size(), 1u + (size.cropped > 0) + (size.padded > 0));
        const uint8_t nearest[4] = {2, 5, 0,
                                    7}; // red; cyan (red 127 is nearer 0, 128 nearer 255); black; white
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x) {
                const uint8_t want = x < size.width && y < size.height ? nearest[(x + y) % 4] : 1;
                ASSERT_EQ(result.grid->at(x, y), want)
                    << size.width << "x" << size.height << " at " << x << "," << y;
            }
    }
}

// Each command line must fail with status 2, say something on standard error and leave no output.
// The runs share one folder, so an output left by one of them would also fail the checks of those
// after it.
TEST(PngConvert, BadInputGivesStatusTwoAndLeavesNoOutput) {
    ScratchDir dir;
    Picture picture;
    setPixel(picture.display, 3, 3, 5);
    writeBytes(dir / "GOOD.PIC", picture.file());
    ASSERT_TRUE(convertToPng(dir / "GOOD.PIC", dir / "good.png", {}).done);
    const auto png = readBytes(dir / "good.png");
    // A PNG ends in a chunk of 12 bytes, so losing 20 also damages the chunk before it, not just
    // the end mark.
    writeBytes(dir / "cut.png", {png.begin(), png.end() - 20});
    writeBytes(dir / "text.png", {'h', 'e', 'l', 'l', 'o'});
    const auto pic = picture.file();
    writeBytes(dir / "CUT.PIC", {pic.begin(), pic.end() - 1});
    // The bytes are a valid picture, so it is the name that has to be refused.
    writeBytes(dir / "GOOD.TXT", pic);
    auto block = randomBlockFile(5, 5, 1, 1);
    block[4] = 0; // no words a row
    writeBytes(dir / "BAD.BLK", block);
    writeBytes(dir / "BAD.PAT", {33, 0, 1, 0});

    // Besides unreadable files and unknown names, the list has a missing output folder, a missing
    // output name, options that belong to the other direction, values out of range and two options
    // that exclude each other. The quotes round #12345 keep the shell from taking it as a comment.
    for (const char* arguments :
         {"--from-png cut.png OUT.PIC", "--from-png text.png OUT.PIC", "--from-png none.png OUT.PIC",
          "--from-png good.png OUT.TXT", "--to-png CUT.PIC out.png", "--to-png NONE.PIC out.png",
          "--to-png GOOD.PIC nofolder/out.png", "--to-png GOOD.PIC", "--to-png GOOD.TXT out.png",
          "--to-png BAD.BLK out.png", "--to-png BAD.PAT out.png", "--from-png good.png OUT.PIC --png-scale 2",
          "--to-png GOOD.PIC out.png --dither bayer", "--to-png GOOD.PIC out.png --png-scale 11",
          "--to-png GOOD.PIC out.png --png-exact --png-scale 2", "--from-png good.png OUT.PIC --bars pink",
          "--from-png good.png OUT.PIC --background '#12345'"}) {
        const ProgramRun run = runProgram(dir, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
        EXPECT_FALSE(std::filesystem::exists(dir / "OUT.PIC")) << arguments;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << arguments;
    }
    EXPECT_NE(runProgram(dir, "--to-png GOOD.TXT out.png").err.find(".PIC, a block .BLK or a pattern .PAT"),
              std::string::npos);
    // Counts names that begin with a dot, the form a leftover temporary file would have. The
    // iterator itself leaves out "." and "..", so an untouched folder gives 0.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0) << "no temporary file left";
}

TEST(PngConvert, ManyFilesIntoAFolderReportEachAndGoOnPastAFailure) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "out");
    std::filesystem::create_directory(dir / "back");
    writeBytes(dir / "A.PIC", randomPicture(1).file());
    writeBytes(dir / "B.BLK", randomBlockFile(30, 10, 2, 2));
    writeBytes(dir / "C.PAT", randomPatternFile(8, 4, 3));
    writeBytes(dir / "BROKEN.PIC", {1, 2, 3});

    // The broken file stands second so that the two after it show that the run goes on. Status 2
    // reports the one failure although three files were written.
    const ProgramRun to = runProgram(dir, "--to-png A.PIC BROKEN.PIC B.BLK C.PAT --out out --png-scale 2");
    EXPECT_EQ(to.status, 2) << "one file failed";
    EXPECT_EQ(to.out, "A.PIC -> out/A.PIC.png\nB.BLK -> out/B.BLK.png\nC.PAT -> out/C.PAT.png\n");
    EXPECT_NE(to.err.find("BROKEN.PIC"), std::string::npos) << to.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/BROKEN.PIC.png"));

    // Back again, with a photo-like PNG that gives a picture of its own name and a warning.
    IndexedImage grey{40, 30, std::vector<uint8_t>(1200, 0), {0xFF808080u}, 0, 0, {}, 8, {}};
    std::string error;
    writeBytes(dir / "out/photo.png", *encodeIndexedPng(grey, error));
    // The way back drops .png, and A.PIC.png gives A.PIC with its kind. photo.png has no such
    // inner extension and becomes a picture. Warnings go to standard error and leave the status at
    // 0.
    const ProgramRun from = runProgram(
        dir, "--from-png out/A.PIC.png out/B.BLK.png out/C.PAT.png out/photo.png --out back --dither bayer");
    EXPECT_EQ(from.status, 0) << from.err;
    EXPECT_EQ(from.out, "out/A.PIC.png -> back/A.PIC\nout/B.BLK.png -> back/B.BLK\n"
                        "out/C.PAT.png -> back/C.PAT\nout/photo.png -> back/photo.PIC\n");
    // The files come back byte for byte despite --dither bayer, so dithering must leave images
    // already in the eight colours alone.
    for (const char* name : {"A.PIC", "B.BLK", "C.PAT"})
        EXPECT_EQ(readBytes(dir / "back" / name), readBytes(dir / name)) << name;
    // 40 x 30 has the screen's own proportions, 4 to 3 like 720 x 540, so it fills all 300 rows
    // and needs no bars.
    EXPECT_NE(from.err.find("out/photo.png: scaled from 40 x 30 to 720 x 300"), std::string::npos)
        << from.err;
    EXPECT_NE(from.err.find("changed in colour (bayer)"), std::string::npos) << from.err;

    // Two inputs that would land on one output; a folder that is not there.
    std::filesystem::create_directory(dir / "other");
    writeBytes(dir / "other/A.PIC", randomPicture(2).file());
    // out/A.PIC.png is already there from the first run and may be replaced. What is refused is a
    // second input of the same run that would land on it, so the first is written and the second
    // fails.
    const ProgramRun twice = runProgram(dir, "--to-png A.PIC other/A.PIC --out out");
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.out, "A.PIC -> out/A.PIC.png\n");
    EXPECT_NE(twice.err.find("earlier input"), std::string::npos) << twice.err;
    // A folder that is missing is an error, and so is a list without inputs.
    EXPECT_EQ(runProgram(dir, "--to-png A.PIC --out nowhere").status, 2);
    EXPECT_EQ(runProgram(dir, "--to-png --out out").status, 2);
}

TEST(PngConvert, AFittedImportSaysWhatItScaledPaddedAndChanged) {
    ScratchDir dir;
    // 1000 x 700 in four grey levels: scaled to 720 x 280, 20 rows of bars, every pixel dithered.
    IndexedImage image{1000, 700, {}, {0xFF202020u, 0xFF606060u, 0xFFA0A0A0u, 0xFFE0E0E0u}, 0, 0, {}, 8, {}};
    // Four upright bands of 250 columns, one for each grey.
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x) image.indices.push_back(static_cast<uint8_t>(x / 250));
    std::string error;
    writeBytes(dir / "wide.png", *encodeIndexedPng(image, error));
    // At 720 wide the image is 700 * 0.72 = 504 screen rows high, which is 504 / 1.8 = 280 picture
    // rows. The 20 rows left over make 20 * 720 = 14,400 pixels of bars, and the image itself 720
    // * 280 = 201,600. No dither is named, so the message shows the default one.
    const ProgramRun run = runProgram(dir, "--from-png wide.png OUT.PIC --bars blue");
    EXPECT_EQ(run.status, 0) << run.err;
    // A single conversion prints no "from -> to" line, unlike one into a folder.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("wide.png: scaled from 1000 x 700 to 720 x 280 picture pixels, centred: 14,400 "
                           "pixels of blue bars"),
              std::string::npos)
        << run.err;
    // The text searched for starts at " of", so the number of changed pixels is left open and the
    // total is what is checked.
    EXPECT_NE(run.err.find(" of 201,600 pixels changed in colour (floyd-steinberg)"), std::string::npos)
        << run.err;
    const Picture back = Picture::of(readBytes(dir / "OUT.PIC"));
    EXPECT_EQ(pixelColor(back.display, 0, 0), 1);
    EXPECT_EQ(pixelColor(back.display, 719, 299), 1);
    // Centring puts 10 rows of bars at the top and 10 at the bottom, so rows 9 and 290 are the
    // innermost ones. Bars one row short on either side would fail here, though the corners would
    // still be blue.
    EXPECT_EQ(pixelColor(back.display, 360, 9), 1);
    EXPECT_EQ(pixelColor(back.display, 360, 290), 1);
}

} // namespace
} // namespace miravelt
