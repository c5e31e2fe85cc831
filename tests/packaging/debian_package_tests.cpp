// The Debian package made by cpack from this build folder, its control
// fields, changelog and copyright file, checked with Debian's own tools where
// they are installed; and the maintainer setting that all three carry.

#include "packaging/package_support.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <map>
#include <memory>

namespace miravelt {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::haveTool;
using test::readText;
using test::ScratchDir;
using test::shell;

// Puts text in single quotes so that the shell takes it as one word and expands nothing in it. A
// quote inside the text closes the string, adds an escaped quote and opens the string again: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Without a newline find gives npos, and substr then returns the whole text, so empty and one-line
// text need no case of their own.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// One package, made once, unpacked beside itself.
class DebianPackage : public testing::Test {
  protected:
    // Runs once, before the first test of the suite. It leaves scratch_ null when a tool is
    // missing, which SetUp takes as the sign to skip, and keeps cpack's result for SetUp to check
    // before each test.
    static void SetUpTestSuite() {
        if (!haveTool("dpkg-deb") || !haveTool("dpkg-shlibdeps")) return;
        scratch_ = std::make_unique<ScratchDir>();
        const fs::path& dir = scratch_->path();
        // With -B the package is written to the scratch folder, which is where deb_ looks for it.
        cpack_ =
            shell(dir, "'" MIRAVELT_CPACK "' -G DEB --config '" MIRAVELT_BUILD_DIR "/CPackConfig.cmake' -B " +
                           quoted(dir.string()));
        // miravelt_<version>_<arch>.deb, the version the program prints.
        const std::string printed = shell(dir, "'" MIRAVELT_BINARY "' --version").out;
        // The last word of the output without its newline. For "miravelt 1.2.3\n" the last space
        // is at 8 and the size is 15, so this takes 15 - 8 - 2 = 5 characters from 9, "1.2.3". It
        // counts on exactly one newline at the end.
        version_ = printed.substr(printed.rfind(' ') + 1, printed.size() - printed.rfind(' ') - 2);
        // dpkg ends the architecture with a newline, which firstLine drops; version 1.2.3 on amd64
        // gives miravelt_1.2.3_amd64.deb.
        deb_ = dir / ("miravelt_" + version_ + "_" + firstLine(shell(dir, "dpkg --print-architecture").out) +
                      ".deb");
        // The tree that doc() points into. The status is not looked at here, so a failed unpacking
        // shows in the tests that read those files.
        shell(dir, "dpkg-deb -x " + quoted(deb_.string()) + " unpacked");
    }
    static void TearDownTestSuite() { scratch_.reset(); }
    // A skip or a fatal failure here keeps the test's body from running, so the bodies can use
    // scratch_ and deb_ freely. The null check has to come first: without the tools cpack_ still
    // holds its default status of -1 and would count as a failure.
    void SetUp() override {
        if (!scratch_) GTEST_SKIP() << "dpkg-dev is not installed";
        ASSERT_EQ(cpack_.status, 0) << cpack_.out << cpack_.err;
        ASSERT_TRUE(fs::exists(deb_)) << cpack_.out;
    }

    // Every command works in the one scratch folder, so files that one test writes there are still
    // present for the next.
    static CommandRun run(const std::string& command) { return shell(scratch_->path(), command); }
    // Asked for a single field, dpkg-deb prints the value without the field's name. A field the
    // package lacks comes back as an empty string.
    static std::string field(const std::string& name) {
        return firstLine(run("dpkg-deb -f " + quoted(deb_.string()) + " " + name).out);
    }
    static fs::path doc() { return scratch_->path() / "unpacked/usr/share/doc/miravelt"; }

    // Static because the setup that fills them is static, and because each test gets a fixture
    // object of its own while the package is made only once.
    static inline std::unique_ptr<ScratchDir> scratch_;
    static inline CommandRun cpack_;
    static inline std::string version_;
    static inline fs::path deb_;
};

TEST_F(DebianPackage, NamedByVersionWithItsFilesAndDependencies) {
    const CommandRun contents = run("dpkg-deb -c " + quoted(deb_.string()));
    ASSERT_EQ(contents.status, 0) << contents.err;
    // expectedFiles gives paths below the prefix, and the listing shows them as ./usr/... at the
    // end of a line. The space before and the newline after make the whole path match, not a part
    // of a longer one. Files beyond the expected ones do not fail this check.
    for (const std::string& file : test::expectedFiles())
        EXPECT_NE(contents.out.find(" ./usr/" + file + "\n"), std::string::npos) << file;

    EXPECT_EQ(field("Package"), "miravelt");
    EXPECT_EQ(field("Version"), version_);
    EXPECT_EQ(field("Section"), "graphics");
    // The names are looked for as substrings, so a version condition or a longer package name
    // still passes: "libcups2t64 (>= 2.3)" contains "libcups2".
    const std::string depends = field("Depends");
    for (const char* library :
         {"libsdl2-2.0-0", "libpng16-16", "libpixman-1-0", "libcairo2", "libcups2", "libc6", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
}

TEST_F(DebianPackage, LintianFindsNoErrorsOrWarnings) {
    if (!haveTool("lintian"))
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps package brings it)";
    // The two options add pedantic and info lines to the output. They are not collected below, but
    // they do appear in the failure message.
    const CommandRun lintian = run("lintian --pedantic --display-info " + quoted(deb_.string()));
    std::string errorsAndWarnings;
    std::istringstream lines(lintian.out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("E: ") || line.starts_with("W: ")) errorsAndWarnings += line + "\n";
    // Compared as text rather than counted, so that a failure prints the offending lines
    // themselves.
    EXPECT_EQ(errorsAndWarnings, "") << lintian.out;
    // Covers a lintian that could not run at all, whose output would have no E: or W: line either.
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
}

// The one entry of this version, as Debian's changelog parser reads it.
TEST_F(DebianPackage, TheChangelogHasTheVersionAndTheMaintainer) {
    ASSERT_TRUE(fs::exists(doc() / "changelog.gz"));
    // The inner redirection belongs to gzip alone, so the parser's output still reaches
    // parsed.out. If gzip fails, && stops there and its status is the one checked.
    const CommandRun parsed = run("gzip -dc " + quoted((doc() / "changelog.gz").string()) +
                                  " >changelog && dpkg-parsechangelog -l changelog");
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    // The parser reports badly formed entries as warnings on its error output and can still exit
    // with 0.
    EXPECT_EQ(parsed.err, "");
    // The newline at the end of each line keeps version 1.2 from matching 1.2.3. The maintainer is
    // taken from the control file, so the two places must agree.
    for (const std::string& line :
         std::vector<std::string>{"Source: miravelt\n", "Version: " + version_ + "\n",
                                  "Distribution: unstable\n", "Maintainer: " + field("Maintainer") + "\n"})
        EXPECT_NE(parsed.out.find(line), std::string::npos) << line << parsed.out;
}

// Debian's machine-readable form, paragraph by paragraph.
struct Paragraph {
    std::map<std::string, std::string> fields; // a field's lines after the first keep their leading space
};

// Splits the text at empty lines. A new paragraph is opened only when the current one has fields,
// so several empty lines in a row count as one: "A: 1\n b\n\n\nC: 2\n" gives two paragraphs, the
// first with A as "1\n b", the second with C as "2".
std::vector<Paragraph> paragraphs(const std::string& text) {
    std::vector<Paragraph> out(1);
    std::string last;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            if (!out.back().fields.empty()) out.emplace_back();
        } else if (line[0] == ' ' && !last.empty()) {
            // The newline and the leading space both stay in the value; unfolded relies on them to
            // find the lines and strip them.
            out.back().fields[last] += "\n" + line;
        } else if (const auto colon = line.find(": "); colon != std::string::npos) {
            // Remembered so that the lines that follow with a leading space go to this field. A
            // name with nothing after its colon has no ": " and is reported below as not a field.
            last = line.substr(0, colon);
            out.back().fields[last] = line.substr(colon + 2);
        } else {
            // Marks the test as failed and goes on parsing. An ASSERT would not compile here, as
            // it returns without a value.
            ADD_FAILURE() << "not a field: " << line;
        }
    }
    // Empty text, or empty lines at the end, leave one paragraph without fields, which callers
    // never see.
    if (out.back().fields.empty()) out.pop_back();
    return out;
}

// A licence's text as its paragraph holds it, one space in and " ." for an empty line.
std::string unfolded(const std::string& value) {
    std::string out;
    // Skips the first line, the licence's short name. The caller passes only values of more than
    // one line; "X\n a\n .\n b" becomes "a\n\nb\n". Each line has at least its leading space,
    // since an empty one would have ended the paragraph, so substr(1) is in range.
    std::istringstream lines(value.substr(value.find('\n') + 1));
    for (std::string line; std::getline(lines, line);) out += (line == " ." ? "" : line.substr(1)) + "\n";
    return out;
}

TEST_F(DebianPackage, TheCopyrightFileIsMachineReadableWithTheFontsTerms) {
    const std::vector<Paragraph> all = paragraphs(readText(doc() / "copyright"));
    ASSERT_GE(all.size(), 4u);
    const auto& header = all[0].fields;
    ASSERT_TRUE(header.contains("Format"));
    EXPECT_EQ(header.at("Format"), "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    EXPECT_EQ(header.at("Upstream-Name"), "MIRAVELT");

    std::map<std::string, std::string> licences;            // short name: text
    std::vector<std::pair<std::string, std::string>> files; // pattern, licence
    for (std::size_t i = 1; i < all.size(); ++i) {
        const auto& fields = all[i].fields;
        ASSERT_TRUE(fields.contains("License")) << "paragraph " << i;
        const std::string& licence = fields.at("License");
        const std::string name = firstLine(licence);
        // A License field of one line only names a licence; the text stands in another paragraph
        // with the same short name.
        if (licence.find('\n') != std::string::npos) licences[name] = unfolded(licence);
        if (fields.contains("Files")) {
            EXPECT_TRUE(fields.contains("Copyright")) << fields.at("Files");
            // Kept in the order of the file, because the last pattern that matches a path decides
            // its licence.
            files.emplace_back(fields.at("Files"), name);
        } else {
            EXPECT_EQ(fields.size(), 1u) << "a licence paragraph holds only its licence: " << name;
        }
    }
    ASSERT_FALSE(files.empty());
    // The pattern "*" matches every path. Placed later, it would override the more specific
    // patterns before it.
    EXPECT_EQ(files.front().first, "*") << "the paragraph for all files comes first";
    for (const auto& [pattern, licence] : files) EXPECT_TRUE(licences.contains(licence)) << licence;

    // The program's own licence is LICENSE's text.
    const std::string licenceFile = readText(fs::path(MIRAVELT_SOURCE_DIR) / "LICENSE");
    const auto copyrightLine = licenceFile.find("\nCopyright (c) ");
    ASSERT_NE(copyrightLine, std::string::npos);
    const auto textStart = licenceFile.find_first_not_of('\n', licenceFile.find('\n', copyrightLine + 1));
    EXPECT_EQ(licences[files.front().second], licenceFile.substr(textStart));

    // Every shipped font falls under the Hershey fonts' terms, which carry their acknowledgements.
    std::string fontLicence;
    for (const std::string& font : test::filesUnder(fs::path(MIRAVELT_SOURCE_DIR) / "data/fonts")) {
        if (!font.ends_with(".FON")) continue;
        std::string last; // the last paragraph whose pattern matches rules
        // No break on a match, so a later pattern replaces an earlier one. With flags of 0 a *
        // also matches slashes, so "*" covers data/fonts/ too.
        for (const auto& [pattern, licence] : files)
            if (fnmatch(pattern.c_str(), ("data/fonts/" + font).c_str(), 0) == 0) last = licence;
        EXPECT_EQ(last, "hershey-license") << font;
        // Holds the text found for the last font. With no .FON file at all it stays empty, and the
        // search for the acknowledgements fails.
        fontLicence = licences[last];
    }
    for (const char* acknowledgement : {"The Hershey Fonts were originally created by Dr.",
                                        "National Bureau of Standards.", "James Hurt", "Cognition, Inc."})
        EXPECT_NE(fontLicence.find(acknowledgement), std::string::npos) << acknowledgement;
}

// The maintainer is a setting, checked when the build folder is configured, and
// the changelog's date comes from SOURCE_DATE_EPOCH when it is set.
TEST(PackageSettings, TheMaintainerAndTheChangelogDate) {
    struct Case {
        const char* environment;
        const char* maintainerSetting; // -DMIRAVELT_MAINTAINER, none when empty
        const char* maintainer;        // what the package carries; empty when configuring fails
    };
    // The setting wins over the environment. DEBEMAIL may hold the name and the address together
    // or leave the name to DEBFULLNAME. A host without a dot or an address without a name makes
    // configuring fail, and so does a bad address from the environment.
    const Case cases[] = {
        {"", "", "MIRAVELT developers <miravelt@noreply.invalid>"},
        {"DEBFULLNAME='Ada Lovelace' DEBEMAIL=ada@example.org", "", "Ada Lovelace <ada@example.org>"},
        {"DEBEMAIL='Ada Lovelace <ada@example.org>'", "", "Ada Lovelace <ada@example.org>"},
        {"DEBEMAIL='Ada Lovelace <ada@example.org>'", "Grace Hopper <grace@example.net>",
         "Grace Hopper <grace@example.net>"},
        {"", "Ada <ada@localhost>", ""},
        {"", "Ada <ada@example>", ""},
        {"", "ada@example.org", ""},
        {"DEBFULLNAME='Ada Lovelace' DEBEMAIL=ada", "", ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, since CMake's cache in build would carry a maintainer set by
        // an earlier one.
        ScratchDir dir;
        // The two variables are removed first so that those of whoever runs the tests have no
        // effect. The case's own are added without further quoting, so the shell splits them into
        // assignments for env. The epoch 1700000000 is the date expected in the changelog below,
        // 14 Nov 2023 22:13:20 UTC.
        std::string command =
            std::string("env -u DEBEMAIL -u DEBFULLNAME SOURCE_DATE_EPOCH=1700000000 ") + c.environment +
            " '" MIRAVELT_CMAKE "' -S '" MIRAVELT_SOURCE_DIR "' -B build -G " +
            quoted(MIRAVELT_CMAKE_GENERATOR) + " -DMIRAVELT_TESTS=OFF -DMIRAVELT_BENCHMARKS=OFF";
        // Needs quoting: the shell would take the angle brackets around the address for
        // redirections.
        if (*c.maintainerSetting) command += " -DMIRAVELT_MAINTAINER=" + quoted(c.maintainerSetting);
        const CommandRun configure = shell(dir.path(), command);
        const std::string what = std::string(c.environment) + " / " + c.maintainerSetting;
        if (!*c.maintainer) {
            EXPECT_NE(configure.status, 0) << what;
            // The message is checked too, so that configuring which fails for some other reason
            // does not pass.
            EXPECT_NE(configure.err.find("MIRAVELT_MAINTAINER is \""), std::string::npos)
                << what << configure.err;
            continue;
        }
        ASSERT_EQ(configure.status, 0) << what << configure.err;
        const std::string changelog = readText(dir / "build/changelog");
        EXPECT_EQ(firstLine(changelog), "miravelt (" MIRAVELT_VERSION ") unstable; urgency=medium");
        // Debian's changelog format wants two spaces between the maintainer and the date.
        EXPECT_NE(
            changelog.find("\n -- " + std::string(c.maintainer) + "  Tue, 14 Nov 2023 22:13:20 +0000\n"),
            std::string::npos)
            << what << changelog;
        EXPECT_NE(
            readText(dir / "build/copyright").find("\nUpstream-Contact: " + std::string(c.maintainer) + "\n"),
            std::string::npos)
            << what;
        EXPECT_NE(readText(dir / "build/CPackConfig.cmake")
                      .find("set(CPACK_PACKAGE_CONTACT \"" + std::string(c.maintainer) + "\")"),
                  std::string::npos)
            << what;
    }
}

} // namespace
} // namespace miravelt
