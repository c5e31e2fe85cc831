// A picture opened from the command line (`miravelt PATH.PIC`), as a file
// manager opens it: its own display file, drive C: on its folder, its name
// for File, Picture, Save, and the default display left alone.

#include "files/picture_format.h"
#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/wait.h>

namespace miravelt {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

// The plane words a picture file holds (all of the picture's rows but the
// unshown last word), blue, red, green.
std::vector<uint8_t> canvasOf(const std::vector<uint8_t>& display) {
    // The planes start PlaneWindowBytes apart, and 2 * PictureWords bytes are copied from each, so
    // differences outside those bytes do not count. The iterators are unchecked: display must
    // reach at least to the end of the third plane's copied part.
    std::vector<uint8_t> canvas;
    for (std::size_t p = 0; p < 3; ++p) {
        const auto plane = display.begin() + static_cast<std::ptrdiff_t>(p * PlaneWindowBytes);
        canvas.insert(canvas.end(), plane, plane + 2 * PictureWords);
    }
    return canvas;
}

// The display is taken by value, so the spans, which merely point into it, stay good while the
// bytes are encoded.
std::vector<uint8_t> pictureFileOf(std::vector<uint8_t> display) {
    const std::span<const uint8_t> all(display);
    return encodePictureBytes({all.subspan(0, PicturePlaneBytes),
                               all.subspan(PlaneWindowBytes, PicturePlaneBytes),
                               all.subspan(2 * PlaneWindowBytes, PicturePlaneBytes)});
}

// Decoding into the plane layout of a display lets canvasOf cut both sides of a comparison in the
// same way. A bad file is reported with EXPECT because ASSERT cannot be used in a function that
// returns a value; the canvas is returned even then.
std::vector<uint8_t> canvasOfPictureFile(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> display(DisplayMemoryBytes, 0);
    const std::span<uint8_t> all(display);
    EXPECT_EQ(decodePictureBytes(file, {all.subspan(0, PicturePlaneBytes),
                                        all.subspan(PlaneWindowBytes, PicturePlaneBytes),
                                        all.subspan(2 * PlaneWindowBytes, PicturePlaneBytes)}),
              PictureCheck::Complete);
    return canvasOf(display);
}

// A scratch home: the state folder, the pictures' folder, and another
// directory that the program runs in.
struct Home {
    // This must stay the first member, since the paths below are built from it.
    ScratchDir dir;
    // The constructor makes the other two folders but not this one, so whatever a test finds here
    // was put there by the program or by the test itself.
    fs::path state = dir / "state";
    fs::path pictures = dir / "pictures";
    fs::path elsewhere = dir / "elsewhere";
    Home() {
        fs::create_directories(pictures);
        fs::create_directories(elsewhere);
    }
    fs::path defaultDisplay() const { return state / "miravelt" / "display.mem"; }
    // The order is whatever the directory gives, so tests check the size before they use the first
    // entry.
    std::vector<fs::path> pictureDisplays() const {
        std::vector<fs::path> found;
        // With an error code, a missing folder gives an empty list instead of an exception. The
        // refusal test depends on this, as no display may have been made there.
        std::error_code ec;
        // Each display file has its marks file and its history beside it.
        for (const auto& entry : fs::directory_iterator(state / "miravelt" / "pictures", ec))
            if (entry.path().extension() != ".marks" && entry.path().extension() != ".history")
                found.push_back(entry.path());
        return found;
    }

    struct Run {
        int status = -1;
        std::string err;
    };
    // Runs the program through the shell from inside elsewhere, so a relative argument such as
    // ../pictures/GARDEN.PIC is resolved from there. The single quotes let an argument hold
    // spaces; it must not hold a single quote itself.
    Run open(const std::string& script, const std::vector<std::string>& args) const {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before the shell starts.
        std::ofstream(elsewhere / "run.script") << script;
        std::string command = "cd '" + elsewhere.string() + "' && XDG_STATE_HOME='" + state.string() + "' '" +
                              MIRAVELT_BINARY "' --headless --script run.script";
        for (const std::string& arg : args) command += " '" + arg + "'";
        // After the cd, err.txt lands beside run.script. The save test expects these two files in
        // elsewhere and no others.
        command += " >/dev/null 2>err.txt </dev/null";
        const int raw = std::system(command.c_str());
        const auto err = readBytes(elsewhere / "err.txt");
        // std::system gives a wait status, from which the exit code must be extracted. A command
        // that did not exit normally yields -1, which matches neither the 0 nor the 2 that the
        // tests look for.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
    }
};

// A green line from the middle of the picture, and Quit.
constexpr const char* DrawALineAndQuit =
    "key Enter\ntype 4LS\nkey Insert Right*5 Down*2 Enter Esc Esc\ntype QY\n";

TEST(OpenPicture, ShownInItsOwnDisplayAndTheDefaultDisplayUntouched) {
    struct Case {
        const char* hostName;
        const char* displayName; // the end of its display file's name
        const char* said;        // on standard error
    };
    const Case cases[] = {
        {"GARDEN.PIC", "pictures%2FGARDEN.PIC.mem", ""},
        // A host name DOS cannot write: it opens, and Save will ask for a name.
        {"my garden.pic", "pictures%2Fmy%20garden.pic.mem",
         "miravelt: my garden.pic is not a DOS name (8 letters, a dot and 3); File, Picture, Save asks for "
         "one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        // A fresh home for each case keeps displays of earlier cases out of the count below.
        Home home;
        const auto picture = test::patternedDisplay();
        writeBytes(home.pictures / c.hostName, pictureFileOf(picture));
        // The default display gets contents of its own, so that the byte comparison at the end
        // shows whether the run changed them.
        std::vector<uint8_t> otherWork(DisplayMemoryBytes, 0x5A);
        fs::create_directories(home.defaultDisplay().parent_path());
        writeBytes(home.defaultDisplay(), otherWork);

        const auto run = home.open("key Enter\ntype QY\n", {"../pictures/" + std::string(c.hostName)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.said);
        const auto displays = home.pictureDisplays();
        ASSERT_EQ(displays.size(), 1u);
        // Only the end of the name is compared, as the pictures lie in a scratch folder. In that
        // name the slash appears as %2F and the space as %20.
        EXPECT_TRUE(displays[0].filename().string().ends_with(c.displayName)) << displays[0];
        EXPECT_EQ(canvasOf(readBytes(displays[0])), canvasOf(picture)) << "loaded with Replace";
        EXPECT_EQ(readBytes(home.defaultDisplay()), otherWork);
    }
}

TEST(OpenPicture, FilePictureSaveWritesItBackIntoItsFolder) {
    struct Case {
        const char* hostName;
        bool exists;
        const char* script; // after the line: save under the name offered
    };
    // Saving over a file that exists takes a Y after the name; NEW.PIC has nothing to replace, so
    // its script goes without.
    const Case cases[] = {
        {"GARDEN.PIC", true, "type FPS\nkey Enter\ntype Y\nkey Esc Esc\ntype QY\n"},
        {"garden.pic", true, "type FPS\nkey Enter\ntype Y\nkey Esc Esc\ntype QY\n"},
        {"NEW.PIC", false, "type FPS\nkey Enter\nkey Esc Esc\ntype QY\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        Home home;
        // NEW.PIC is not written: a missing file in an existing folder opens, while the refusal
        // test has a missing folder turned down.
        if (c.exists) writeBytes(home.pictures / c.hostName, pictureFileOf(test::patternedDisplay()));
        const std::string draw = "key Enter\ntype 4LS\nkey Insert Right*5 Down*2 Enter Esc Esc\n";
        const auto run = home.open(draw + c.script, {(home.pictures / c.hostName).string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto displays = home.pictureDisplays();
        ASSERT_EQ(displays.size(), 1u);
        const auto canvas = canvasOf(readBytes(displays[0]));
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(home.pictures))
            files.push_back(entry.path().filename());
        // For the cases that exist, one file means the save went into the same file; for NEW.PIC
        // it means the file was made. The name is not compared, so its letter case is left open.
        ASSERT_EQ(files.size(), 1u) << "written back, not beside it";
        EXPECT_EQ(canvasOfPictureFile(readBytes(home.pictures / files[0])), canvas);
        // A run that drew nothing could still pass the comparison above, because the file and the
        // display would agree.
        EXPECT_NE(canvas, canvasOf(test::patternedDisplay())) << "the line is in it";
        std::vector<fs::path> here;
        for (const auto& entry : fs::directory_iterator(home.elsewhere))
            here.push_back(entry.path().filename());
        // Directory order is unspecified, so the names are sorted before they are compared with a
        // fixed list.
        std::sort(here.begin(), here.end());
        EXPECT_EQ(here, (std::vector<fs::path>{"err.txt", "run.script"})) << "nothing written where it ran";
    }
}

TEST(OpenPicture, OpenedAgainItResumesWhereItWasLeft) {
    Home home;
    const auto picture = test::patternedDisplay();
    writeBytes(home.pictures / "GARDEN.PIC", pictureFileOf(picture));
    const std::string path = (home.pictures / "GARDEN.PIC").string();
    ASSERT_EQ(home.open(DrawALineAndQuit, {path}).status, 0);
    const auto displays = home.pictureDisplays();
    ASSERT_EQ(displays.size(), 1u);
    const auto left = readBytes(displays[0]);
    // The rest of the test needs the line to be there: without it, a second run that loaded the
    // picture afresh would look just like one that resumed.
    ASSERT_NE(canvasOf(left), canvasOf(picture));

    // Not saved, and opened again by another path to the same file: the line is still there.
    const auto again = home.open("key Enter\ntype QY\n", {"../pictures/./GARDEN.PIC"});
    ASSERT_EQ(again.status, 0) << again.err;
    // The same list as before means that the relative path led to the display made for the
    // absolute one, not to a second display.
    EXPECT_EQ(home.pictureDisplays(), displays);
    EXPECT_EQ(canvasOf(readBytes(displays[0])), canvasOf(left));
    // The line is in the display file alone. The picture file must still hold the original, as
    // neither run saved.
    EXPECT_EQ(canvasOfPictureFile(readBytes(home.pictures / "GARDEN.PIC")), canvasOf(picture));
    EXPECT_FALSE(fs::exists(home.defaultDisplay()));
}

TEST(OpenPicture, WhatCannotBeOpenedIsRefusedBeforeAnyDisplayIsMade) {
    Home home;
    writeBytes(home.pictures / "NOISE.PIC", std::vector<uint8_t>(100, 0x00)); // a record count of 0
    // This picture is valid, so the cases that use it are refused for their other arguments.
    writeBytes(home.pictures / "GARDEN.PIC", pictureFileOf(test::patternedDisplay()));
    const std::string garden = (home.pictures / "GARDEN.PIC").string();
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{(home.pictures / "NOISE.PIC").string()}, "not a picture file"},
        {{(home.dir / "nowhere" / "A.PIC").string()}, "does not exist"},
        {{home.pictures.string()}, "is a folder"},
        {{garden, "--display", "x.mem"}, "--display"},
        {{garden, "--drive", "C=" + home.pictures.string()}, "drive C:"},
        {{garden, garden}, "one picture"},
    };
    // The cases share one home, so a display made by one of them would fail the later ones too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const auto run = home.open("key Enter\n", c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_TRUE(home.pictureDisplays().empty());
        EXPECT_FALSE(fs::exists(home.defaultDisplay()));
    }
}

} // namespace
} // namespace miravelt
