// The program installed as a desktop program: cmake --install into a scratch
// DESTDIR, checked with the desktop's own tools, and the Debian package.

#include "support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace miravelt {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

struct CommandRun {
    int status = -1;
    std::string out, err;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command in `dir` (paths here are the tests' own) and keeps what it printed.
CommandRun shell(const fs::path& dir, const std::string& command) {
    const std::string full = "cd '" + dir.string() + "' && { " + command + "; } >'" +
                             (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
                             "' </dev/null";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(dir / "out.txt"), readText(dir / "err.txt")};
}

bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// What an install of the program holds below its prefix, the shipped data files included.
std::vector<std::string> expectedFiles() {
    std::vector<std::string> files = {
        "bin/miravelt",
        "share/applications/miravelt.desktop",
        "share/doc/miravelt/copyright",
        "share/doc/miravelt/README.md",
        "share/icons/hicolor/scalable/apps/miravelt.svg",
        "share/man/man1/miravelt.1.gz",
        "share/mime/packages/miravelt.xml",
    };
    for (const int size : {16, 32, 48, 64, 128, 256})
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/miravelt.png");
    const fs::path data = fs::path(MIRAVELT_SOURCE_DIR) / "data";
    for (const std::string& file : filesUnder(data))
        if (fs::path(file).filename() != "README.md") files.push_back("share/miravelt/" + file);
    std::sort(files.begin(), files.end());
    return files;
}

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
         {"Exec=miravelt --mouse 1 --undo --printer auto %f\n", "Icon=miravelt\n",
          "MimeType=image/x-miravelt-picture;\n", "GenericName=Pixel editor\n", "Terminal=false\n"})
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

TEST(DebianPackage, NamedByVersionWithItsFilesAndDependencies) {
    if (!haveTool("dpkg-deb") || !haveTool("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev is not installed";
    ScratchDir dir;
    const CommandRun cpack = shell(dir.path(), "'" MIRAVELT_CPACK "' -G DEB --config '" MIRAVELT_BUILD_DIR
                                               "/CPackConfig.cmake' -B '" +
                                                   dir.path().string() + "'");
    ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
    // miravelt_<version>_<arch>.deb, the version the program prints.
    const std::string printed = shell(dir.path(), "'" MIRAVELT_BINARY "' --version").out;
    const std::string version =
        printed.substr(printed.rfind(' ') + 1, printed.size() - printed.rfind(' ') - 2);
    const std::string arch = shell(dir.path(), "dpkg --print-architecture").out;
    const fs::path deb = dir / ("miravelt_" + version + "_" + arch.substr(0, arch.size() - 1) + ".deb");
    ASSERT_TRUE(fs::exists(deb)) << cpack.out;

    const CommandRun contents = shell(dir.path(), "dpkg-deb -c '" + deb.string() + "'");
    ASSERT_EQ(contents.status, 0) << contents.err;
    for (const std::string& file : expectedFiles())
        EXPECT_NE(contents.out.find(" ./usr/" + file + "\n"), std::string::npos) << file;

    const CommandRun fields =
        shell(dir.path(), "dpkg-deb -f '" + deb.string() + "' Package Version Section Depends");
    ASSERT_EQ(fields.status, 0) << fields.err;
    EXPECT_NE(fields.out.find("Package: miravelt\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Version: " + version + "\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Section: graphics\n"), std::string::npos) << fields.out;
    for (const char* library :
         {"libsdl2-2.0-0", "libpng16-16", "libcairo2", "libcups2", "libc6", "libstdc++6"})
        EXPECT_NE(fields.out.find(library), std::string::npos) << fields.out;
}

} // namespace
} // namespace miravelt
