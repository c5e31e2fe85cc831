/*
 * Plays keystrokes into the File command and checks the menu rows it shows, the files it leaves on
 * the drive and the state it changes. CommandRig::run attaches a KeyHost, which notes the bottom
 * row before it answers each wait, so waits[n] is the row shown once n keys have been taken. The
 * machine and context outlive a run, and several tests rely on this: a last name, load mode or
 * drive set by one run is the starting point of the next. Pictures are compared as plain plane
 * bytes, with wordsOf decoding a file and CommandRig::picture reading the screen.
 */
#include "files/file_command.h"

#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"
#include "core/undo.h"
#include "display/pixel.h"
#include "files/file_dialogs.h"
#include "files/picture_format.h"
#include "platform/machine.h"
#include "support/file_rig.h"
#include "support/paced_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravelt {
namespace {

using test::FileRig;

const std::string Blank80(80, ' ');
// The text must be at most 80 characters, since the subtraction is unsigned and would wrap to a
// huge count. The padding is needed because the noted rows are full rows and are compared whole.
std::string row(std::string_view text) { return std::string(text) + std::string(80 - text.size(), ' '); }

// Hands the program one key a wait and notes the menu row at every wait;
// once the keys are used up it answers Esc until the command is left, so that
// the same machine can run the command again.
class KeyHost : public InputHost {
  public:
    explicit KeyHost(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
    std::vector<test::WaitSnapshot> waits;

    // The row is read before the key is put, so a snapshot shows the effect of the earlier keys
    // and not of the one handed out at this wait.
    void waitForInput(Machine& machine) override {
        std::string text;
        for (int k = 0; k < TextColumns; ++k)
            text += static_cast<char>(machine.display.readChar(24 * TextColumns + k));
        waits.push_back({{}, text, {}, false});
        if (next_ < keys_.size()) {
            // Counted past the listed keys, the first 99 waits get Esc and the hundredth asks for
            // shutdown, so a command that Esc does not leave still gets a way out.
            machine.putKey(keys_[next_++]);
        } else if (++escapes_ < 100) {
            machine.putKey(key::Esc);
        } else {
            machine.requestShutdown();
        }
    }
    void pollInput(Machine&) override {}

  private:
    std::vector<uint16_t> keys_;
    std::size_t next_ = 0;
    int escapes_ = 0;
};

struct CommandRig : FileRig {
    explicit CommandRig(std::string_view otherDrives = "") : FileRig(otherDrives) { paintNoise(20); }
    // Runs the File command on these keys, one a wait, until it is left.
    std::vector<test::WaitSnapshot> run(std::vector<uint16_t> keys) {
        KeyHost host(std::move(keys));
        // The host lives only as long as this call, so it has to be detached before the return or
        // the machine would keep a pointer to a dead object.
        machine.attachHost(&host);
        fileCommand(ctx);
        machine.attachHost(nullptr);
        return host.waits;
    }
    // The words a picture file holds of each plane, the rows under a shown strip included.
    std::vector<uint8_t> picture() {
        // A shown strip covers part of the picture, so it is taken off for the read and saved
        // again afterwards, which leaves the strip state as the caller had it. The planes are
        // joined in the order of AllPlanes, which must match the order wordsOf uses for the two
        // results to be comparable.
        const bool shown = stripIsShown(ctx);
        if (shown) restoreMenuStrip(ctx);
        std::vector<uint8_t> words;
        for (Plane p : AllPlanes) {
            const auto plane = machine.display.planeBytes(p);
            words.insert(words.end(), plane.begin(), plane.begin() + 2 * PictureWords);
        }
        if (shown) saveMenuStrip(ctx);
        return words;
    }
};

// A picture file of noise.
std::vector<uint8_t> noisePicture(unsigned seed) {
    // A rig of its own keeps the noise off the display under test. Tests call this again with the
    // same seed to get the expected picture, so equal seeds must give equal bytes.
    FileRig other;
    other.paintNoise(seed);
    const DisplayMemory& d = other.machine.display;
    return encodePictureBytes(
        {d.planeBytes(Plane::Blue), d.planeBytes(Plane::Red), d.planeBytes(Plane::Green)});
}

// The words a picture file holds of each plane.
std::vector<uint8_t> wordsOf(const std::vector<uint8_t>& file) {
    std::array<std::vector<uint8_t>, 3> planes;
    for (auto& p : planes) p.assign(PicturePlaneBytes, 0);
    // A file that does not decode completely fails the test here, rather than being compared as
    // zeros. Only the first 2 * PictureWords bytes of each plane are kept, the same cut as in
    // CommandRig::picture.
    EXPECT_EQ(decodePictureBytes(file, {planes[0], planes[1], planes[2]}), PictureCheck::Complete);
    std::vector<uint8_t> words;
    for (const auto& p : planes) words.insert(words.end(), p.begin(), p.begin() + 2 * PictureWords);
    return words;
}

bool sawRow(const std::vector<test::WaitSnapshot>& waits, const std::string& text) {
    return std::any_of(waits.begin(), waits.end(),
                       [&](const test::WaitSnapshot& w) { return w.bottomRow == text; });
}

TEST(FileNameEntry, CapitalsTheAllowedCharactersAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        std::optional<std::string> name;
    };
    // One Backspace for each of the seven letters of PICTURE, the name that the entry starts with.
    const std::vector<uint16_t> clear(7, key::Backspace);
    auto after = [&](std::vector<uint16_t> keys) {
        keys.insert(keys.begin(), clear.begin(), clear.end());
        return keys;
    };
    // PICTURE has seven letters, so in the second case 's' takes the eighth place and 'x' finds no
    // room. The cases built with after start from an empty name, and there a lone Enter is still
    // accepted and gives just the extension.
    const Case cases[] = {
        {"the last name as it stands", {key::Enter}, "PICTURE.PIC"},
        {"a ninth character refused", {'s', 'x', key::Enter}, "PICTURES.PIC"},
        {"letters as capitals", after({'a', 'b', '~', '_', key::Enter}), "AB~_.PIC"},
        {"no blank, plus, dot or arrow", after({'a', ' ', '+', '.', key::Up, 0x0141, 'b', key::Enter}),
         "AB.PIC"},
        {"Backspace with nothing left", after({key::Backspace, key::Left, 'q', key::Enter}), "Q.PIC"},
        {"nothing typed", after({key::Enter}), ".PIC"},
        {"Esc", {'z', key::Esc}, std::nullopt},
    };
    for (const Case& c : cases) {
        // An accepted name becomes the last name and would be the starting text of the next case,
        // so each case gets a new rig.
        FileRig rig;
        saveMenuStrip(rig.ctx);
        // All keys are buffered before the call, at most 15 of them: seven Backspaces and the
        // eight keys of the longest case.
        for (uint16_t k : c.keys) rig.machine.keyboardBuffer().put(k);
        EXPECT_EQ(enterFileName(rig.ctx, FileKind::Picture), c.name) << c.what;
        // An accepted name is remembered, even a bare ".PIC", while Esc leaves the remembered name
        // alone.
        EXPECT_EQ(rig.ctx.files.lastName(FileKind::Picture), c.name.value_or("PICTURE.PIC")) << c.what;
    }
}

TEST(FileNameEntry, TheRowShowsLabelNameAndMark) {
    CommandRig rig;
    const auto waits = rig.run({'p', 's', key::Backspace, 'x'});
    ASSERT_GE(waits.size(), 5u);
    // Two keys, 'p' and 's', lead to the name entry, so its first row is waits[2]; Backspace gives
    // waits[3] and 'x' gives waits[4]. The mark directly follows the last letter.
    EXPECT_EQ(waits[2].bottomRow, row("File name: PICTURE\xDC"));
    EXPECT_EQ(waits[3].bottomRow, row("File name: PICTUR\xDC"));
    EXPECT_EQ(waits[4].bottomRow, row("File name: PICTURX\xDC"));
}

TEST(FileCommand, SaveAnswersNoToOverwriteAndKeepsTheNewNameForNextTime) {
    CommandRig rig;
    rig.putFile("OLD.PIC", {1, 2, 3});
    const auto waits =
        rig.run({'p', 's', key::Backspace, key::Backspace, key::Backspace, key::Backspace, key::Backspace,
                 key::Backspace, key::Backspace, 'o', 'l', 'd', key::Enter, 'n'});
    EXPECT_TRUE(sawRow(waits, row("Overwrite file:  Yes  No")));
    EXPECT_EQ(rig.fileBytes("OLD.PIC"), (std::vector<uint8_t>{1, 2, 3}));
    // The name is remembered although the save was answered No. That is why the next run can press
    // Enter at once and reach the overwrite question for the same file.
    EXPECT_EQ(rig.ctx.files.lastName(FileKind::Picture), "OLD.PIC");
    // Yes replaces it with the picture.
    rig.run({'p', 's', key::Enter, 'y'});
    EXPECT_EQ(wordsOf(rig.fileBytes("OLD.PIC")), rig.picture());
}

TEST(FileCommand, LoadedNameIsTheNextSaveNameAndRemoveLeavesIt) {
    CommandRig rig;
    rig.files({"AAA.PIC", "ZEBRA.PIC"});
    // This file is loaded below, so it needs real picture contents; AAA.PIC is only removed.
    rig.putFile("ZEBRA.PIC", noisePicture(23));
    rig.run({'p', 'l', key::Right, key::Enter});
    EXPECT_EQ(rig.ctx.files.lastName(FileKind::Picture), "ZEBRA.PIC");
    // Each run opens the list at its first name, so Enter without an arrow key picks AAA.PIC even
    // though ZEBRA.PIC was loaded last.
    const auto waits = rig.run({'p', 'r', key::Enter, 'y'});
    EXPECT_TRUE(sawRow(waits, row("Remove file:  Yes  No")));
    EXPECT_EQ(rig.hostNames(), std::vector<std::string>{"ZEBRA.PIC"});
    EXPECT_EQ(rig.ctx.files.lastName(FileKind::Picture), "ZEBRA.PIC");
    // Remove answered No keeps the file.
    rig.run({'p', 'r', key::Enter, 'n'});
    EXPECT_EQ(rig.hostNames(), std::vector<std::string>{"ZEBRA.PIC"});
}

TEST(FileCommand, UndoAfterALoadBringsBackThePictureFromBefore) {
    CommandRig rig;
    // Undo is set up by hand: every block gets its full size, at 16 bytes a paragraph, before the
    // state is switched on. The load then has somewhere to keep the old picture.
    for (auto& block : rig.ctx.undo.buffer) block.assign(UndoBlockParagraphs * 16, 0);
    rig.ctx.undo.state = UndoStateKind::On;
    saveMenuStrip(rig.ctx);
    const auto before = rig.picture();
    rig.putFile("OTHER.PIC", noisePicture(21));
    rig.run({'p', 'l', key::Enter});
    EXPECT_EQ(rig.picture(), wordsOf(noisePicture(21)));
    swapUndo(rig.ctx);
    EXPECT_EQ(rig.picture(), before);
}

TEST(FileCommand, TheTemporaryGridIsNotSavedAndStaysOverALoadedPicture) {
    CommandRig rig;
    saveMenuStrip(rig.ctx);
    // Taken before the grid is drawn, so a saved file that contains grid lines would differ from
    // it.
    const auto picture = rig.picture();
    rig.ctx.grid.temporary = {true, {40, 30}, 9, 11, 12, 10};
    toggleGrid(rig.ctx);
    rig.run({'p', 's', key::Enter});
    EXPECT_EQ(wordsOf(rig.fileBytes("PICTURE.PIC")), picture);

    rig.putFile("PICTURE.PIC", noisePicture(22));
    rig.run({'p', 'l', key::Enter});
    EXPECT_TRUE(rig.ctx.grid.temporary.shown);
    // This second toggle takes the grid off again. The screen must then equal the file exactly, so
    // the load has to leave the grid in a state that toggling can undo without a trace.
    toggleGrid(rig.ctx);
    EXPECT_EQ(rig.picture(), wordsOf(noisePicture(22)));
}

TEST(FileCommand, LoadModesCombineWithTheScreen) {
    CommandRig rig;
    saveMenuStrip(rig.ctx);
    const auto picture = rig.picture();
    rig.run({'p', 's', key::Enter});
    // Invert the same picture twice: black, then the picture again.
    const auto waits = rig.run({'p', 'm', 'i', 'l', key::Enter});
    EXPECT_TRUE(sawRow(waits, row("Load mode:  Replace  Overlay  Invert")));
    // The mode stays in the context between runs, so the second load below inverts without
    // choosing it again.
    EXPECT_EQ(rig.ctx.files.loadMode, LoadMode::Invert);
    // Invert is an exclusive or with the screen: a pixel of color 5 becomes 5 ^ 5 = 0, and the
    // second load makes it 0 ^ 5 = 5 again.
    EXPECT_EQ(rig.picture(), std::vector<uint8_t>(picture.size(), 0));
    rig.run({'p', 'l', key::Enter});
    EXPECT_EQ(rig.picture(), picture);
}

TEST(FileCommand, BrokenFilesOfEachKindAreRefusedWithAFileError) {
    struct Case {
        uint16_t kindKey;
        const char* name;
    };
    for (const Case c : {Case{'p', "CUT.PIC"}, Case{'b', "CUT.BLK"}, Case{'f', "CUT.PAT"}}) {
        CommandRig rig;
        saveMenuStrip(rig.ctx);
        // Three bytes do not even fill the four-byte header of a pattern file, and the same
        // contents are refused as a block and as a picture.
        rig.putFile(c.name, {1, 0, 1});
        // These copies cover what the three kinds of load would write to: the display planes, the
        // block buffer and the paint pattern. All are checked for every kind, so a refused load
        // must not spill into another kind's state either.
        const auto planes = rig.planes();
        const auto buffer = rig.ctx.blockBuffer.bytes;
        const auto pattern = rig.ctx.pattern.paintPattern;
        const auto waits = rig.run({c.kindKey, 'l', key::Enter});
        EXPECT_TRUE(sawRow(waits, row("File error.  Press any key..."))) << c.name;
        EXPECT_EQ(rig.planes(), planes) << c.name;
        EXPECT_EQ(rig.ctx.blockBuffer.bytes, buffer) << c.name;
        EXPECT_EQ(rig.ctx.pattern.paintPattern, pattern) << c.name;
        EXPECT_FALSE(rig.ctx.pattern.patternCaptured) << c.name;
    }
}

TEST(FileCommand, AnEmptyNameIsAFileErrorAndLeavesNoFile) {
    CommandRig rig;
    // Seven Backspaces empty the name. The entry itself accepts that, so the refusal has to come
    // from the save.
    const auto waits = rig.run({'p', 's', key::Backspace, key::Backspace, key::Backspace, key::Backspace,
                                key::Backspace, key::Backspace, key::Backspace, key::Enter});
    EXPECT_TRUE(sawRow(waits, row("File error.  Press any key...")));
    EXPECT_EQ(rig.hostNames(), std::vector<std::string>{});
}

TEST(FileCommand, AMixIsNotSavedAsAPattern) {
    CommandRig rig;
    const auto waits = rig.run({'f', 's'});
    EXPECT_TRUE(sawRow(waits, row("Current fill is a mix.  Press any key...")));
    EXPECT_EQ(rig.hostNames(), std::vector<std::string>{});
    // The flag, not the tile, decides whether a save is allowed: a tile made by mixPattern is
    // saved once it is marked as captured.
    rig.ctx.pattern.patternCaptured = true;
    rig.ctx.pattern.paintPattern = mixPattern(3, 6);
    rig.run({'f', 's', key::Enter});
    // A header of 4 bytes and one byte for each of 32 * 20 cells make 644.
    EXPECT_EQ(rig.fileBytes("PATTERN.PAT").size(), 644u);
    // A different tile and a cleared flag, so that both checks below can only pass if the load
    // sets them.
    rig.ctx.pattern.paintPattern = mixPattern(1, 1);
    rig.ctx.pattern.patternCaptured = false;
    rig.run({'f', 'l', key::Enter});
    EXPECT_EQ(rig.ctx.pattern.paintPattern, mixPattern(3, 6));
    EXPECT_TRUE(rig.ctx.pattern.patternCaptured);
}

TEST(FileCommand, ABlockSavedRightOfItsAnchorComesBackToTheLeftOfTheCursor) {
    CommandRig rig;
    saveMenuStrip(rig.ctx);
    // Copied before anything is pasted, as the expected colors for the block and for the pixels
    // beside it.
    const std::vector<uint8_t> colors = test::canvasColors(rig.machine.display);
    // Cursor at (360, 150): the first anchor is (343, 159); Insert fixes it and the
    // cursor goes two steps left, so the block runs from 324 to 343 with dx = -19.
    rig.run({'b', 's', key::Enter, key::Insert, key::Left, key::Left, key::Enter});
    const auto file = rig.fileBytes("BLOCK.BLK");
    ASSERT_GE(file.size(), 8u);
    // The offsets are signed 16-bit words, low byte first: -19 is stored as 0xED 0xFF, and the
    // cast turns 0xFFED back into -19. It is the cursor column less the anchor column, 324 - 343.
    EXPECT_EQ(static_cast<int16_t>(file[0] | file[1] << 8), -19);
    EXPECT_EQ(static_cast<int16_t>(file[2] | file[3] << 8), 9);
    EXPECT_FALSE(rig.ctx.input.blockOutlineMode);

    // Loaded with the cursor at (100, 50): the anchor goes 19 to the right, the block is 100 to 119.
    rig.ctx.input.cursor = {100, 50};
    // The first Enter picks the file and the second places the block at the cursor.
    const auto waits = rig.run({'b', 'l', key::Enter, key::Enter});
    EXPECT_TRUE(std::any_of(waits.begin(), waits.end(), [](const test::WaitSnapshot& w) {
        return w.bottomRow.starts_with("Block file: place the block");
    }));
    // The block is 20 columns by 10 rows, and its pixel (x, y) came from (324 + x, 150 + y) on the
    // 720-pixel-wide canvas.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(pixelColor(rig.machine.display, 100 + x, 50 + y),
                      colors[static_cast<std::size_t>(150 + y) * 720 + 324 + x])
                << x << "," << y;
    EXPECT_EQ(pixelColor(rig.machine.display, 99, 50), colors[50 * 720 + 99]) << "nothing left of the block";
    EXPECT_EQ(pixelColor(rig.machine.display, 120, 50), colors[50 * 720 + 120]) << "nothing right of it";
}

TEST(FileCommand, DriveEntryRefusesADriveWithNoDiskAndTheRootsParent) {
    CommandRig rig("D");
    rig.driveC.makeFolder("sub");
    // The path text (at most "C:\SUB" here) taken away, the text typed, Enter.
    auto changeTo = [&](std::string_view text) {
        // The result is true when the change was refused. The error's own wait and any later ones
        // are answered by the host's Esc keys.
        std::vector<uint16_t> keys = {'d'};
        keys.insert(keys.end(), 8, key::Backspace);
        for (char c : text) keys.push_back(static_cast<uint16_t>(c));
        keys.push_back(key::Enter);
        return sawRow(rig.run(keys), row("Path not found.  Press any key..."));
    };
    EXPECT_TRUE(changeTo("b:\\"));
    EXPECT_EQ(rig.machine.drives.currentDrive(), DriveC);
    // D: has a disk, so it is selected before its directory is found missing.
    EXPECT_TRUE(changeTo("d:\\nope"));
    // The drive is C: again, so a failed change must also undo the drive selection it had already
    // made.
    EXPECT_EQ(rig.machine.drives.currentDrive(), DriveC);
    EXPECT_FALSE(changeTo("d:\\"));
    EXPECT_EQ(rig.machine.drives.currentDrive(), DriveC + 1);
    EXPECT_FALSE(changeTo("c:\\sub"));
    // The current directory is kept without drive or leading backslash, so the root is the empty
    // string.
    EXPECT_EQ(rig.machine.drives.currentDirectory(DriveC), "SUB");
    EXPECT_FALSE(changeTo(".."));
    EXPECT_EQ(rig.machine.drives.currentDirectory(DriveC), "");
    EXPECT_TRUE(changeTo("C:\\.."));
    EXPECT_TRUE(changeTo(""));
    // A drive alone is accepted and leaves its directory as it was, unlike the empty text just
    // before.
    EXPECT_FALSE(changeTo("c:"));
    EXPECT_EQ(rig.machine.drives.currentDirectory(DriveC), "");
    const auto waits = rig.run({'d', key::Esc});
    EXPECT_EQ(waits[1].bottomRow, row("Directory: C:\\\xDC"));
}

TEST(FileCommand, DriveEntryTakesCapitalsAndStopsAtColumnSeventyOne) {
    // After the label the path runs from column 11 to column 71 at most, with the mark after it.
    struct Case {
        const char* what;
        std::vector<uint16_t> typed; // after the path text "C:\"
        std::string shown;
    };
    // More than fit: columns 11 to 71 are 61 places, "C:\" takes three, and 58 are left for the 70
    // typed characters.
    const std::vector<uint16_t> seventy(70, 'x');
    const Case cases[] = {
        {"letters as capitals", {'a', 'b', '1'}, "Directory: C:\\AB1\xDC"},
        {"Backspace stops at the label",
         {key::Backspace, key::Backspace, key::Backspace, key::Backspace, key::Left, 'q'},
         "Directory: Q\xDC"},
        {"the 58th character after C:\\ is the last", seventy,
         "Directory: C:\\" + std::string(58, 'X') + "\xDC"},
    };
    for (const Case& c : cases) {
        CommandRig rig;
        std::vector<uint16_t> keys = {'d'};
        keys.insert(keys.end(), c.typed.begin(), c.typed.end());
        const auto waits = rig.run(keys);
        // The row after the last key is only noted at the following wait, so there must be one
        // wait more than keys. No case presses Enter, so the host's Esc ends the entry.
        ASSERT_GT(waits.size(), keys.size()) << c.what;
        EXPECT_EQ(waits[keys.size()].bottomRow, row(c.shown)) << c.what;
    }
}

} // namespace
} // namespace miravelt
