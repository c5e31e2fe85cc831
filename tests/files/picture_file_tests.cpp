/*
 * Saves pictures to a file and loads them back in the three load modes, comparing planes directly
 * with the display. The menu strip matters throughout: while shown it covers picture rows, so the
 * tests take it off before reading the picture and expect save and load to leave it shown. A load
 * that fails must change neither planes nor text.
 */
#include "files/picture_file.h"

#include "core/menu_strip.h"
#include "display/pixel.h"
#include "support/file_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::FileRig;

constexpr std::size_t LastStoredByte = 2 * PictureWords; // word N, never stored

// Blue, red, green is the order in which the encoder takes the planes, and storedWords follows it
// too.
ConstPicturePlanes planesOf(const DisplayMemory& display) {
    return {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red),
            display.planeBytes(Plane::Green)};
}

// The Canvas words that a file carries: every word of each plane but word N.
std::vector<uint8_t> storedWords(const DisplayMemory& display) {
    std::vector<uint8_t> out;
    for (auto plane : planesOf(display)) out.insert(out.end(), plane.begin(), plane.begin() + LastStoredByte);
    return out;
}

TEST(PictureFile, SaveTakesTheRowsUnderTheStripAndReplaceBringsThePictureBack) {
    FileRig rig;
    rig.paintNoise(1);
    const auto picture = storedWords(rig.machine.display);
    // Encoded before the strip is shown, so it holds the real rows that the strip is about to
    // cover.
    const auto expectedFile = encodePictureBytes(planesOf(rig.machine.display));
    saveMenuStrip(rig.ctx);

    savePicture(rig.ctx, "NOISE.PIC");
    EXPECT_EQ(rig.ctx.machine.files.criticalErrorFlag, 0);
    EXPECT_TRUE(stripIsShown(rig.ctx));
    EXPECT_EQ(rig.fileBytes("NOISE.PIC"), expectedFile);
    EXPECT_EQ(rig.hostNames(), std::vector<std::string>{"NOISE.PIC"});

    rig.paintNoise(2); // the strip shown over another picture
    restoreMenuStrip(rig.ctx);
    // Set to a non-zero value first, so that the 0 expected after Replace shows that the load
    // cleared it.
    for (Plane p : AllPlanes) rig.machine.display.planeBytes(p)[LastStoredByte] = 0xFF;
    saveMenuStrip(rig.ctx);
    EXPECT_EQ(loadPicture(rig.ctx, "noise.pic", LoadMode::Replace), FileRead::Done);
    EXPECT_TRUE(stripIsShown(rig.ctx));
    // The loaded rows under the strip are only back in the planes once the strip is off.
    restoreMenuStrip(rig.ctx);
    EXPECT_EQ(storedWords(rig.machine.display), picture);
    for (Plane p : AllPlanes) {
        EXPECT_EQ(rig.machine.display.planeBytes(p)[LastStoredByte], 0) << "word N is 0 after Replace";
        EXPECT_EQ(rig.machine.display.planeBytes(p)[LastStoredByte + 1], 0);
    }
}

TEST(PictureFile, InvertTwiceGoesToBlackAndBack) {
    FileRig rig;
    rig.paintNoise(3);
    const auto picture = storedWords(rig.machine.display);
    savePicture(rig.ctx, "SAME.PIC");
    ASSERT_EQ(loadPicture(rig.ctx, "SAME.PIC", LoadMode::Invert), FileRead::Done);
    // Each bit is combined with itself, giving 0; the second load combines 0 with the file and so
    // restores it.
    EXPECT_EQ(storedWords(rig.machine.display), std::vector<uint8_t>(picture.size(), 0));
    ASSERT_EQ(loadPicture(rig.ctx, "SAME.PIC", LoadMode::Invert), FileRead::Done);
    EXPECT_EQ(storedWords(rig.machine.display), picture);
}

TEST(PictureFile, OverlayOfBlueOnRedIsMagenta) {
    FileRig rig;
    setPixel(rig.machine.display, 300, 100, 1);
    savePicture(rig.ctx, "BLUE.PIC");
    // Color 2 replaces the saved color 1 on screen, so the blue bit in the result, 1 | 2 = 3, can
    // only come from the file.
    setPixel(rig.machine.display, 300, 100, 2);
    ASSERT_EQ(loadPicture(rig.ctx, "BLUE.PIC", LoadMode::Overlay), FileRead::Done);
    EXPECT_EQ(pixelColor(rig.machine.display, 300, 100), 3);
}

TEST(PictureFile, MissingFileChangesNothingAndBrokenFileIsRefusedWhole) {
    FileRig rig;
    rig.paintNoise(4);
    savePicture(rig.ctx, "GOOD.PIC");
    const auto good = rig.fileBytes("GOOD.PIC");
    // One byte short of a good file: nearly all of it decodes, so a loader that wrote to the
    // display as it went would be caught below.
    rig.putFile("CUT.PIC", {good.begin(), good.end() - 1});
    rig.putFile("ZERO.PIC", {0, 0, 0, 0});
    rig.paintNoise(5);
    saveMenuStrip(rig.ctx);
    const auto before = rig.planes();
    // This is a view of live display memory, so the comparison in the loop sees the current text;
    // textBefore is the copy it is held against.
    const auto text = rig.machine.display.bytes().subspan(TextCharsOffset, 2 * TextCells);
    const std::vector<uint8_t> textBefore(text.begin(), text.end());
    // All modes share one rig, since every load here has to leave the display as it was. A missing
    // file is reported as NotOpened, a file with bad contents as Refused.
    for (LoadMode mode : {LoadMode::Replace, LoadMode::Overlay, LoadMode::Invert}) {
        EXPECT_EQ(loadPicture(rig.ctx, "NONE.PIC", mode), FileRead::NotOpened);
        EXPECT_EQ(loadPicture(rig.ctx, "CUT.PIC", mode), FileRead::Refused);
        EXPECT_EQ(loadPicture(rig.ctx, "ZERO.PIC", mode), FileRead::Refused);
        EXPECT_EQ(rig.planes(), before);
        EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.end()), textBefore) << "the strip was not touched";
    }
}

} // namespace
} // namespace miravelt
