// The program installed as a desktop program: cmake --install into a scratch
// DESTDIR, checked with the desktop's own tools.

#include "display/pixel.h"
#include "files/block_format.h"
#include "files/pattern_format.h"
#include "files/picture_format.h"
#include "packaging/package_support.h"
#include "support/png_reading.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace miravelt {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::expectedFiles;
using test::filesUnder;
using test::haveTool;
using test::readText;
using test::ScratchDir;
using test::shell;

// One install into a scratch DESTDIR under the prefix /usr, shared by the tests below.
class Installed : public testing::Test {
  protected:
    // DESTDIR goes in front of the prefix, so the files land in root/usr inside the scratch folder
    // and nothing is written to the system's own /usr. The result is kept for SetUp to check
    // before each test.
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>();
        root_ = scratch_->path() / "root";
        install_ = shell(scratch_->path(), "DESTDIR='" + root_.string() +
                                               "' '" MIRAVELT_CMAKE "' --install '" MIRAVELT_BUILD_DIR
                                               "' --prefix /usr");
    }
    static void TearDownTestSuite() { scratch_.reset(); }
    // After a failed install every test stops here and shows the install's output, instead of
    // failing on missing files.
    void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.out << install_.err; }

    static fs::path usr() { return root_ / "usr"; }

    // Static, so that all tests see the one installed tree. A test that changes the tree changes
    // it for those after it.
    static inline std::unique_ptr<ScratchDir> scratch_;
    static inline fs::path root_;
    static inline CommandRun install_;
};

TEST_F(Installed, TheFilesOfADesktopProgram) {
    // The count below the root includes the count below usr, so the two are equal only when no
    // file lies elsewhere.
    EXPECT_EQ(filesUnder(root_).size(), filesUnder(usr()).size()) << "nothing outside the prefix";
    // Both lists are sorted, so a missing file and an extra one each fail. The tree must be as
    // installed: the MIME test below adds generated files to share/mime, so it has to come after
    // this one.
    EXPECT_EQ(filesUnder(usr()), expectedFiles());
    const auto perms = fs::status(usr() / "bin/miravelt").permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
}

TEST_F(Installed, TheProgramFindsItsDataFolderFromAnotherDirectory) {
    ScratchDir elsewhere;
    // The full path, so the shell does not search PATH and cannot start another installed copy.
    const std::string program = "'" + (usr() / "bin/miravelt").string() + "'";
    const CommandRun help = shell(elsewhere.path(), program + " --help");
    ASSERT_EQ(help.status, 0) << help.err;
    // The expected folder includes the scratch root, which the prefix /usr alone would not give,
    // so the program must have worked it out from where it lies.
    EXPECT_NE(help.out.find("(default " + (usr() / "share/miravelt").string() + ")"), std::string::npos)
        << help.out;
    const CommandRun version = shell(elsewhere.path(), program + " -v");
    EXPECT_EQ(version.out, shell(elsewhere.path(), "'" MIRAVELT_BINARY "' --version").out);

    // The help file comes from the installed data folder: the current directory has none.
    if (!fs::exists(usr() / "share/miravelt/MIRAVELT.HLP")) GTEST_SKIP() << "no help file is shipped yet";
    {
        // The braces close the stream, and so write its contents out, before the program reads the
        // script.
        std::ofstream script(elsewhere / "help.script");
        script << "key Enter\ntype HM\ndump page.mem\n";
    }
    // The script, page.mem and display.mem are relative names; shell changes to elsewhere first,
    // so they are all found or made there.
    const CommandRun run =
        shell(elsewhere.path(), program + " --headless --script help.script --display display.mem");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto page = test::readBytes(elsewhere / "page.mem");
    const std::string helpFile = readText(usr() / "share/miravelt/MIRAVELT.HLP");
    EXPECT_EQ(test::dumpTextRow(page, 0), helpFile.substr(0, 80)) << "the first line of topic 1";
}

// A run without a window loads no SDL and no audio or video library, nor the
// image libraries it opens the first time it reads a PNG file or scales an
// image; a window's run is handed to the window part, found from any
// directory (here it says plainly that there is no display).
TEST_F(Installed, OnlyTheWindowPartLoadsSdlAndTheProgramFindsIt) {
    ScratchDir elsewhere;
    // With this variable set, the dynamic loader lists the libraries a program is linked to and
    // exits without running it, as ldd does. Libraries that a program opens while running are not
    // in the list.
    auto loaded = [&](const fs::path& program) {
        const CommandRun run =
            shell(elsewhere.path(), "LD_TRACE_LOADED_OBJECTS=1 '" + program.string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    const std::string program = loaded(usr() / "bin/miravelt");
    // Names without a version, so any version of the library is caught; "libGL" also catches
    // libGLX.
    for (const char* library : {"libSDL2", "libasound", "libpulse", "libwayland", "libX11", "libGL", "libdrm",
                                "libpng", "libpixman"})
        EXPECT_EQ(program.find(library), std::string::npos) << library << " in\n" << program;
    // This also shows that the listing works: an empty one would pass the checks above.
    EXPECT_NE(loaded(usr() / "libexec/miravelt/miravelt-window").find("libSDL2"), std::string::npos);

    // With the display variables removed, the run opens no window even when the tests run on a
    // desktop.
    const CommandRun window =
        shell(elsewhere.path(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                    (usr() / "bin/miravelt").string() + "' --display state/display.mem");
    EXPECT_EQ(window.status, 2);
    // rfind with position 0 looks only at the start, so this asks whether the message begins with
    // the text; anything after it is free.
    EXPECT_EQ(window.err.rfind("miravelt: cannot open a window: no display is set", 0), 0u) << window.err;
    // The refused run must stop before it makes the folder for its --display file.
    EXPECT_FALSE(fs::exists(elsewhere.path() / "state"));
}

TEST_F(Installed, TheDesktopEntryAndTheMimeTypePassTheDesktopsTools) {
    if (!haveTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
    const CommandRun valid =
        shell(scratch_->path(),
              "desktop-file-validate '" + (usr() / "share/applications/miravelt.desktop").string() + "'");
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    // The validator prints hints and warnings even when it exits with 0, so silence is required as
    // well.
    EXPECT_EQ(valid.out + valid.err, "");
    const std::string entry = readText(usr() / "share/applications/miravelt.desktop");
    for (const char* line :
         {"Exec=miravelt --mouse 1 --undo --printer auto %f\n", "Icon=miravelt\n",
          "MimeType=image/x-miravelt-picture;\n", "GenericName=Pixel editor\n", "Terminal=false\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;

    // A skip from here on does not undo the checks of the desktop entry above; a failure there
    // still counts.
    if (!haveTool("update-mime-database")) GTEST_SKIP() << "update-mime-database is not installed";
    const CommandRun mime =
        shell(scratch_->path(), "update-mime-database '" + (usr() / "share/mime").string() + "'");
    ASSERT_EQ(mime.status, 0) << mime.err;
    // A line of globs2 is weight:type:pattern, such as 50:image/x-miravelt-picture:*.pic. The
    // search starts at the first colon and so leaves the weight open.
    const std::string globs = readText(usr() / "share/mime/globs2");
    for (const char* glob : {":image/x-miravelt-picture:*.pic", ":image/x-miravelt-picture:*.PIC",
                             ":image/x-miravelt-block:*.blk", ":image/x-miravelt-block:*.BLK",
                             ":image/x-miravelt-pattern:*.pat", ":image/x-miravelt-pattern:*.PAT"})
        EXPECT_NE(globs.find(glob), std::string::npos) << glob << "\n" << globs;

    // As a file manager tells them apart (GIO): a pattern by its name and its first bytes, and a
    // GIMP pattern, which also ends in .pat, still GIMP's.
    if (!haveTool("gio") || !fs::exists("/usr/share/mime/packages/freedesktop.org.xml")) return;
    // The shared database brings GIMP's claim on .pat into the installed tree, so that both types
    // compete for the name. It takes effect only after update-mime-database has run again.
    fs::copy_file("/usr/share/mime/packages/freedesktop.org.xml",
                  usr() / "share/mime/packages/freedesktop.org.xml", fs::copy_options::overwrite_existing);
    ASSERT_EQ(
        shell(scratch_->path(), "update-mime-database '" + (usr() / "share/mime").string() + "'").status, 0);
    ScratchDir files;
    test::writeBytes(files / "MIX.PAT", patternFileBytes({2, 2, std::vector<uint8_t>{1, 2, 3, 4}}));
    // 32 by 20 pixels need 640 values.
    test::writeBytes(files / "mix.pat", patternFileBytes({32, 20, std::vector<uint8_t>(640, 5)}));
    std::vector<uint8_t> gimp(40, 1);
    // In GIMP's pattern header five 4-byte numbers come before the mark GPAT, so it starts at 5 *
    // 4 = 20.
    std::copy_n("GPAT", 4, gimp.begin() + 20);
    test::writeBytes(files / "stone.pat", gimp);
    test::writeBytes(files / "TREE.BLK", {0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0});
    test::writeBytes(files / "GARDEN.PIC", {1, 0, 0, 0});
    const std::pair<const char*, const char*> types[] = {
        {"MIX.PAT", "image/x-miravelt-pattern"},    {"mix.pat", "image/x-miravelt-pattern"},
        {"stone.pat", "image/x-gimp-pat"},          {"TREE.BLK", "image/x-miravelt-block"},
        {"GARDEN.PIC", "image/x-miravelt-picture"},
    };
    for (const auto& [file, type] : types) {
        // Only the installed tree is searched for types. Those of the system and of the user
        // running the tests would otherwise take part in the answer.
        const CommandRun gio = shell(files.path(), "XDG_DATA_DIRS='" + (usr() / "share").string() +
                                                       "' XDG_DATA_HOME=/nonexistent gio info -a "
                                                       "standard::content-type " +
                                                       file);
        EXPECT_NE(gio.out.find(std::string("standard::content-type: ") + type), std::string::npos)
            << file << ": " << gio.out << gio.err;
    }
}

// The thumbnailer entry's Exec line run as a file manager's thumbnailer runs it: %i the file, %o the
// thumbnail to write, %s its size; the installed program in place of the bare name.
CommandRun runThumbnailer(const fs::path& root, const fs::path& dir, const std::string& exec,
                          const fs::path& in, const fs::path& out, int size) {
    std::string command;
    // Splits at white space only, so a placeholder is replaced just where it is a word of its own.
    std::istringstream words(exec);
    for (std::string word; words >> word;) {
        if (word == "miravelt")
            word = (root / "bin/miravelt").string();
        else if (word == "%i")
            word = in.string();
        else if (word == "%o")
            word = out.string();
        else if (word == "%s")
            word = std::to_string(size);
        // Quoted after the replacement, so that a path put in for %i or %o stays one word:
        // "miravelt %s" with size 128 ends in '128'.
        command += (command.empty() ? "'" : " '") + word + "'";
    }
    return shell(dir, command);
}

TEST_F(Installed, TheThumbnailerEntryDrawsAPictureABlockAndAPattern) {
    const std::string entry = readText(usr() / "share/thumbnailers/miravelt.thumbnailer");
    EXPECT_EQ(entry.substr(0, 19), "[Thumbnailer Entry]");
    EXPECT_NE(entry.find("\nTryExec=miravelt\n"), std::string::npos) << entry;
    EXPECT_NE(
        entry.find("\nMimeType=image/x-miravelt-picture;image/x-miravelt-block;image/x-miravelt-pattern;\n"),
        std::string::npos)
        << entry;
    // The leading newline keeps this from matching inside TryExec=.
    const std::size_t exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos) << entry;
    // exec is the newline before "Exec=", and the six characters of "\nExec=" are skipped. With
    // that newline at 50 and the next at 80, the line starts at 56 and is 80 - 50 - 6 = 24 long.
    // The second find starts at exec + 1 so as not to find the same newline again.
    const std::string line = entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6);

    ScratchDir files;
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    for (int x = 100; x < 600; ++x) setPixel(display, x, 150, 6);
    test::writeBytes(files / "GARDEN.PIC",
                     encodePictureBytes({display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red),
                                         display.planeBytes(Plane::Green)}));
    // The header takes the highest coordinates, not the counts: 40 and 20 stand for 41 by 21
    // pixels, hence 41 * 21 values.
    test::writeBytes(files / "tree.blk",
                     *blockFileBytes(blockFileHeader(40, 20, 3), std::vector<uint8_t>(41 * 21, 4)));
    test::writeBytes(files / "MIX.PAT", patternFileBytes({2, 2, std::vector<uint8_t>{1, 2, 3, 4}}));
    test::writeBytes(files / "BROKEN.PIC", {1, 0});
    struct Case {
        const char* file;
        int size;
        int width, height; // the screen's shape within the size
    };
    // A full picture has the shape 4:3, so 256 wide gives 192 high. The other sizes fit pixels 1.8
    // times as tall as wide: the pattern's 2 by 2 gives 256 / 1.8 = 142 across, and the block's 41
    // by 21 gives 128 * 21 * 1.8 / 41 = 118 high.
    for (const Case c : {Case{"GARDEN.PIC", 256, 256, 192}, Case{"GARDEN.PIC", 128, 128, 96},
                         Case{"tree.blk", 128, 128, 118}, Case{"MIX.PAT", 256, 142, 256}}) {
        const fs::path out = files / "thumb.png";
        const CommandRun run = runThumbnailer(usr(), files.path(), line, files / c.file, out, c.size);
        ASSERT_EQ(run.status, 0) << c.file << ": " << run.err;
        const auto png = test::readPng(out);
        // Fatal, because the image is dereferenced next.
        ASSERT_TRUE(png) << c.file;
        EXPECT_EQ(png->width, c.width) << c.file;
        EXPECT_EQ(png->height, c.height) << c.file;
        // Each round writes to the same name. Left in place, the old thumbnail could pass for the
        // output of a run that wrote nothing.
        fs::remove(out);
    }
    const CommandRun broken =
        runThumbnailer(usr(), files.path(), line, files / "BROKEN.PIC", files / "t.png", 128);
    // A picture that cannot be read must give an error that names the file, and leave no thumbnail
    // behind.
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("BROKEN.PIC"), std::string::npos) << broken.err;
    EXPECT_FALSE(fs::exists(files / "t.png"));
}

TEST_F(Installed, TheManualPageHasNoWarnings) {
    if (!haveTool("groff")) GTEST_SKIP() << "groff is not installed";
    const std::string page = (usr() / "share/man/man1/miravelt.1.gz").string();
    // -ww turns on all of groff's warnings and -z drops the formatted page. The status is that of
    // groff, the last in the pipe, but gzip's errors also land in groff.err and fail the check for
    // silence.
    const CommandRun groff = shell(scratch_->path(), "gzip -dc '" + page + "' | groff -man -ww -z");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    if (!haveTool("man")) GTEST_SKIP() << "man is not installed";
    // -l reads the page from the given file instead of searching for an installed one, and the
    // fixed width keeps the layout independent of the terminal.
    const CommandRun man = shell(scratch_->path(), "MANWIDTH=80 man -l '" + page + "'");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    for (const char* heading : {"SYNOPSIS", "OPTIONS", "COMMANDS", "KEYS", "HEADLESS SCRIPTS", "FILES",
                                "EXIT STATUS", "--display", "--headless"})
        EXPECT_NE(man.out.find(heading), std::string::npos) << heading;
}

} // namespace
} // namespace miravelt
