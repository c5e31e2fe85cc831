/*
 * Checks the drawn artwork of the menu strip as text, where a pixel is one digit from '0' to '7'.
 * stripIcons() gathers the Icons icon and the icons of the program's commands, which are tested
 * for size, frame, margin and uniqueness. The left bar is one 160-column picture, so its parts are
 * cut out by column: two boxes of 40 columns, then eight swatches from column 80.
 */
#include "app/command_table.h"
#include "core/icon_artwork.h"

#include <gtest/gtest.h>

#include <set>

namespace miravelt {
namespace {

constexpr int LeftBarWidth = 160;

// An empty row passes too, so the callers check the width as well.
bool onlyColorDigits(std::string_view row) {
    return row.find_first_not_of("01234567") == std::string_view::npos;
}

// A 40-column box of the bar starting at column x0: black rows 0 and 21 and columns 0 and 39.
void expectBlackFrame(const IconArt& art, int x0) {
    for (int y = 0; y < IconHeight; ++y) {
        const std::string_view row = art[y].substr(x0, IconWidth);
        if (y == 0 || y == IconHeight - 1) {
            EXPECT_EQ(row, std::string(IconWidth, '0')) << "row " << y;
        } else {
            EXPECT_EQ(row.front(), '0') << "row " << y;
            EXPECT_EQ(row.back(), '0') << "row " << y;
        }
    }
}

// Icons, then the commands in the strip's order.
std::vector<const IconArt*> stripIcons() {
    std::vector<const IconArt*> icons{&iconsIconArtwork()};
    for (const CommandRecord* command : programCommands()) icons.push_back(&command->icon);
    return icons;
}

TEST(IconArtwork, RowsAreFullWidthColourDigits) {
    for (const IconArt* icon : stripIcons())
        for (std::string_view row : *icon) {
            EXPECT_EQ(row.size(), static_cast<std::size_t>(IconWidth));
            EXPECT_TRUE(onlyColorDigits(row)) << row;
        }
    for (std::string_view row : leftBarArtwork()) {
        EXPECT_EQ(row.size(), static_cast<std::size_t>(LeftBarWidth));
        EXPECT_TRUE(onlyColorDigits(row)) << row;
    }
}

TEST(IconArtwork, CommandIconsAreFramedDrawnInsideTheirMarginAndDistinct) {
    // The set holds the artwork itself, not the pointers, so two commands with equal drawings are
    // caught even when they are separate objects.
    std::set<IconArt> seen;
    const auto icons = stripIcons();
    for (std::size_t k = 0; k < icons.size(); ++k) {
        SCOPED_TRACE(k);
        const IconArt& icon = *icons[k];
        expectBlackFrame(icon, 0);
        // Rows 1 and 20 stay blue, so that the drawing sits in rows 2 to 19.
        EXPECT_EQ(icon[1].substr(1, IconWidth - 2), std::string(IconWidth - 2, '1'));
        EXPECT_EQ(icon[20].substr(1, IconWidth - 2), std::string(IconWidth - 2, '1'));
        // The interior counted here is 18 rows of 38 columns, 684 pixels, and more than 60 of them
        // must differ from blue.
        int drawn = 0;
        for (int y = 2; y < 20; ++y)
            for (char c : icon[y].substr(1, IconWidth - 2)) drawn += c != '1';
        EXPECT_GT(drawn, 60) << "an icon shows a drawing";
        EXPECT_TRUE(seen.insert(icon).second) << "same as an earlier icon";
    }
}

TEST(IconArtwork, ColourAndPaintBoxesAreFramedWithBlueInteriors) {
    const IconArt160& bar = leftBarArtwork();
    for (int x0 : {0, IconWidth}) {
        SCOPED_TRACE(x0);
        IconArt box{};
        // The box is copied into an icon of its own so that the frame check can start at column 0.
        for (int y = 0; y < IconHeight; ++y) box[y] = bar[y].substr(x0, IconWidth);
        expectBlackFrame(box, 0);
        for (int y = 1; y < IconHeight - 1; ++y)
            EXPECT_EQ(box[y].substr(1, IconWidth - 2), std::string(IconWidth - 2, '1'));
    }
}

TEST(IconArtwork, SwatchesShowTheirColoursInsideAFrame) {
    const IconArt160& bar = leftBarArtwork();
    for (int color = 0; color < 8; ++color) {
        SCOPED_TRACE(color);
        // The swatches are 20 by 11 pixels, four to a row: colour 5 gets x0 = 80 + 20 * 1 = 100
        // and y0 = 11.
        const int x0 = 80 + 20 * (color % 4), y0 = color < 4 ? 0 : 11;
        // The black swatch is framed in white so that it shows against the black frames.
        const char frame = color == 0 ? '7' : '0';
        for (int y = y0; y < y0 + 11; ++y)
            for (int x = x0; x < x0 + 20; ++x) {
                const bool edge = y == y0 || y == y0 + 10 || x == x0 || x == x0 + 19;
                ASSERT_EQ(bar[y][x], edge ? frame : static_cast<char>('0' + color)) << "at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace miravelt
