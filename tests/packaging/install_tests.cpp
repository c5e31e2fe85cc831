// The program installed as a desktop program: cmake --install into a scratch
// DESTDIR, checked with the desktop's own tools.

#include "packaging/package_support.h"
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
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>();
        root_ = scratch_->path() / "root";
        install_ = shell(scratch_->path(), "DESTDIR='" + root_.string() +
                                               "' '" MIRAVELT_CMAKE "' --install '" MIRAVELT_BUILD_DIR
                                               "' --prefix /usr");
    }
    static void TearDownTestSuite() { scratch_.reset(); }
    void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.out << install_.err; }

    static fs::path usr() { return root_ / "usr"; }

    static inline std::unique_ptr<ScratchDir> scratch_;
    static inline fs::path root_;
    static inline CommandRun install_;
};

TEST_F(Installed, TheFilesOfADesktopProgram) {
    EXPECT_EQ(filesUnder(root_).size(), filesUnder(usr()).size()) << "nothing outside the prefix";
    EXPECT_EQ(filesUnder(usr()), expectedFiles());
    const auto perms = fs::status(usr() / "bin/miravelt").permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
}

TEST_F(Installed, TheProgramFindsItsDataFolderFromAnotherDirectory) {
    ScratchDir elsewhere;
    const std::string program = "'" + (usr() / "bin/miravelt").string() + "'";
    const CommandRun help = shell(elsewhere.path(), program + " --help");
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("(default " + (usr() / "share/miravelt").string() + ")"), std::string::npos)
        << help.out;
    const CommandRun version = shell(elsewhere.path(), program + " -v");
    EXPECT_EQ(version.out, shell(elsewhere.path(), "'" MIRAVELT_BINARY "' --version").out);

    // The help file comes from the installed data folder: the current directory has none.
    if (!fs::exists(usr() / "share/miravelt/MIRAVELT.HLP")) GTEST_SKIP() << "no help file is shipped yet";
    {
        std::ofstream script(elsewhere / "help.script");
        script << "key Enter\ntype HM\ndump page.mem\n";
    }
    const CommandRun run =
        shell(elsewhere.path(), program + " --headless --script help.script --display display.mem");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto page = test::readBytes(elsewhere / "page.mem");
    const std::string helpFile = readText(usr() / "share/miravelt/MIRAVELT.HLP");
    EXPECT_EQ(test::dumpTextRow(page, 0), helpFile.substr(0, 80)) << "the first line of topic 1";
}

TEST_F(Installed, TheDesktopEntryAndTheMimeTypePassTheDesktopsTools) {
    if (!haveTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
    const CommandRun valid =
        shell(scratch_->path(),
              "desktop-file-validate '" + (usr() / "share/applications/miravelt.desktop").string() + "'");
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "");
    const std::string entry = readText(usr() / "share/applications/miravelt.desktop");
    for (const char* line :
         {"Exec=miravelt --mouse 1 --undo %f\n", "Icon=miravelt\n", "MimeType=image/x-miravelt-picture;\n",
          "GenericName=Pixel editor\n", "Terminal=false\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;

    if (!haveTool("update-mime-database")) GTEST_SKIP() << "update-mime-database is not installed";
    const CommandRun mime =
        shell(scratch_->path(), "update-mime-database '" + (usr() / "share/mime").string() + "'");
    ASSERT_EQ(mime.status, 0) << mime.err;
    const std::string globs = readText(usr() / "share/mime/globs2");
    EXPECT_NE(globs.find(":image/x-miravelt-picture:*.pic"), std::string::npos) << globs;
    EXPECT_NE(globs.find(":image/x-miravelt-picture:*.PIC"), std::string::npos) << globs;
}

TEST_F(Installed, TheManualPageHasNoWarnings) {
    if (!haveTool("groff")) GTEST_SKIP() << "groff is not installed";
    const std::string page = (usr() / "share/man/man1/miravelt.1.gz").string();
    const CommandRun groff = shell(scratch_->path(), "gzip -dc '" + page + "' | groff -man -ww -z");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    if (!haveTool("man")) GTEST_SKIP() << "man is not installed";
    const CommandRun man = shell(scratch_->path(), "MANWIDTH=80 man -l '" + page + "'");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    for (const char* heading : {"SYNOPSIS", "OPTIONS", "COMMANDS", "KEYS", "HEADLESS SCRIPTS", "FILES",
                                "EXIT STATUS", "--display", "--headless"})
        EXPECT_NE(man.out.find(heading), std::string::npos) << heading;
}

} // namespace
} // namespace miravelt
