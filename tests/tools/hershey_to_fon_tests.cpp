#include "tools/hershey_to_fon/font_conversion.h"
#include "tools/hershey_to_fon/shipped_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace miravelt::hershey {
namespace {

const std::filesystem::path SourceDir = MIRAVELT_SOURCE_DIR;

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// tests/tools/files/sample.jhf, glyph by glyph:
//   space  margins only
//   "!"    a stem from the capital top to the baseline, 10 units high in the middle of the cell
//   "\""   a baseline through a point in line with it, a lone point (a dot), and the
//          baseline again backwards (dropped); 20 wide, so narrowed to 16
//   "#"    a path whose middle point lies 0.18 units off its chord (simplified away)
//   "$"    the stem again, its record broken over two lines
//   "%"    a descender, 7 Hershey units below the baseline: -3.33 rounds to -3
//   "&"    margins of no width, at x 0, with a bar from x 2 to 8: placed by the bar,
//          centred (5 to 11), not by the margins (10 to 15)
TEST(HersheyToFon, SampleFontByteForByte) {
    const auto out = std::filesystem::temp_directory_path() / ("sample-" + std::to_string(getpid()) + ".FON");
    std::string error;
    ASSERT_TRUE(convertFontFile(SourceDir / "tests/tools/files/sample.jhf", out, error)) << error;
    std::vector<uint8_t> expected = {
        1, 8, 10, 8,  0,                  // !
        2, 0, 0,  16, 0,    8, 10, 8, 10, // "
        1, 2, 0,  14, 6,                  // #
        1, 8, 10, 8,  0,                  // $
        1, 8, 0,  8,  0xFD,               // %
        1, 5, 3,  11, 3,                  // &
    };
    expected.resize(expected.size() + 88, 0); // "'" to "~" empty
    EXPECT_EQ(fileBytes(out), expected);
    std::filesystem::remove(out);
}

TEST(HersheyToFon, BrokenFilesAreRefusedAndWriteNothing) {
    struct Case {
        const char* what;
        const char* jhf;
        const char* error;
    };
    const Case cases[] = {
        {"a record cut short", "12345  1JZ\n  501  3MWRF\n", "record 2: the file ends inside the record"},
        {"no pair count", "12345  xJZ\n", "record 1: no pair count in columns 6 to 8"},
        {"no glyph number", "abcde  1JZ\n", "record 1: no glyph number in columns 1 to 5"},
        {"a control character as a coordinate", "12345  2JZR\t\n",
         "record 1: a coordinate is not a printable character"},
        {"an empty file", "", "no glyphs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(convertJhf(c.jhf, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// The committed fonts are what the converter makes of the package's files today.
TEST(HersheyToFon, ShippedFontsAreUpToDate) {
    const std::filesystem::path package = "/usr/share/hershey-fonts";
    if (!std::filesystem::is_directory(package)) GTEST_SKIP() << "hershey-fonts-data is not installed";
    for (const ShippedFont& font : ShippedFonts) {
        std::ifstream in(package / font.jhfName, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        const auto bytes = convertJhf(text, error);
        ASSERT_TRUE(bytes) << font.jhfName << ": " << error;
        EXPECT_EQ(*bytes, fileBytes(SourceDir / "data/fonts" / font.fontName))
            << font.fontName << " differs from a fresh conversion: run tools/hershey_to_fon --shipped";
    }
}

} // namespace
} // namespace miravelt::hershey
