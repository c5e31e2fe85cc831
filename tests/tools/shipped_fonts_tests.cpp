// The fonts shipped in data/fonts as the program reads them: the ones the
// converter's table names, each glyph where a reader expects it in its cell.

#include "draw/font_file.h"
#include "tools/hershey_to_fon/shipped_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace miravelt::hershey {
namespace {

const std::filesystem::path FontsFolder = std::filesystem::path(MIRAVELT_SOURCE_DIR) / "data/fonts";

std::vector<uint8_t> loaded(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> buffer(FontBufferBytes);
    std::size_t at = 0;
    const FontRead read = readFontFile(
        [&](std::span<uint8_t> into) {
            const std::size_t n = std::min(into.size(), file.size() - at);
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
            at += n;
            return n;
        },
        std::span<uint8_t, FontBufferBytes>(buffer.data(), FontBufferBytes));
    EXPECT_EQ(read, FontRead::Loaded) << path;
    return buffer;
}

TEST(ShippedFonts, TheFolderHoldsTheConvertersFonts) {
    std::vector<std::string> inFolder, inTable;
    for (const auto& entry : std::filesystem::directory_iterator(FontsFolder))
        if (entry.path().extension() == ".FON") inFolder.push_back(entry.path().filename().string());
    for (const ShippedFont& font : ShippedFonts) inTable.emplace_back(font.fontName);
    std::ranges::sort(inFolder);
    std::ranges::sort(inTable);
    EXPECT_EQ(inFolder, inTable);
}

// The Font item lists the shipped fonts in name order: the first is a plain
// Latin one, so that text typed with the first font offered reads as typed.
TEST(ShippedFonts, TheFirstInNameOrderIsThePlainRoman) {
    const auto first = std::ranges::min(ShippedFonts, {}, &ShippedFont::fontName);
    EXPECT_EQ(first.jhfName, "rowmans.jhf") << first.fontName;
}

// The middle of a glyph's strokes, from its leftmost to its rightmost point,
// lies near the middle of its 16-unit cell: a glyph placed by the wrong
// margins sits a half cell off, where italics and scripts lean by 3.5 units at
// the most.
TEST(ShippedFonts, EveryGlyphSitsInTheMiddleOfItsCell) {
    constexpr double MostOffMiddle = 4;
    for (const ShippedFont& font : ShippedFonts) {
        const std::vector<uint8_t> buffer = loaded(FontsFolder / font.fontName);
        const std::span<const uint8_t, FontBufferBytes> glyphs(buffer.data(), FontBufferBytes);
        for (char c = FirstGlyphChar; c <= LastGlyphChar; ++c) {
            const int count = glyphStrokeCount(glyphs, c);
            if (count == 0) continue;
            int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
            for (int k = 0; k < count; ++k) {
                const Stroke s = glyphStroke(glyphs, c, k);
                left = std::min({left, int{s.x1}, int{s.x2}});
                right = std::max({right, int{s.x1}, int{s.x2}});
            }
            const double offMiddle = (left + right) / 2.0 - GlyphCellWidth / 2.0;
            EXPECT_LE(std::abs(offMiddle), MostOffMiddle)
                << font.fontName << " '" << c << "': strokes from x " << left << " to " << right;
        }
    }
}

} // namespace
} // namespace miravelt::hershey
