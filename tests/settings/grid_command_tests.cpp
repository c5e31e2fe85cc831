#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"
#include "settings/grid_command.h"
#include "settings/permanent_grid.h"
#include "support/canvas_model.h"
#include "support/picture_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

// The strip at the bottom: drawable rows 0 to 263.
struct GridRig : test::CommandRig<gridCommand> {
    void settings(GridSize size, uint16_t xs, uint16_t ys, GridLineFormat format) {
        ctx.grid.settings = {xs, ys, size, format};
    }
};

// The pixels a width-w line sets: vertical lines get rows of w pixels across,
// horizontal ones columns, both kept to the Canvas and rows 0 to 263.
void brushLine(PlaneModel& m, Point from, Point to, int width, uint8_t color) {
    const int h = (width - 1) / 2;
    auto plot = [&](int x, int y) {
        if (x >= 0 && x < 720 && y >= 0 && y <= 263) m.setColor(x, y, color);
    };
    if (from.x == to.x) {
        for (int y = std::min(from.y, to.y); y <= std::max(from.y, to.y); ++y)
            for (int k = -h; k <= h; ++k) plot(from.x + k, y);
    } else {
        for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x)
            for (int k = -h; k <= h; ++k) plot(x, from.y + k);
    }
}

TEST(PermanentGrid, DrawsTheLatticeOfTheRectangle) {
    struct PermanentCase {
        GridLineFormat format;
        GridSize size;
        uint16_t width;
        int columns, stepX, rows, stepY; // what the lattice should be
        Point anchor, cursor;
    };
    const PermanentCase cases[] = {
        // 100 x 50 Variable: 11 lines 10 apart across, 11 lines 5 apart down.
        {GridLineFormat::Solid, GridSize::Variable, 1, 11, 10, 11, 5, {100, 200}, {200, 150}},
        {GridLineFormat::Solid, GridSize::Variable, 7, 11, 10, 11, 5, {100, 200}, {200, 150}},
        // Dotted ignores the line width.
        {GridLineFormat::Dotted, GridSize::Variable, 7, 11, 10, 11, 5, {100, 200}, {200, 150}},
        {GridLineFormat::Dotted, GridSize::Fixed, 1, 4, 10, 3, 10, {30, 60}, {60, 40}},
        // Wide lines along the edges are kept to the Canvas and the drawable rows.
        {GridLineFormat::Solid, GridSize::Fixed, 5, 3, 10, 2, 10, {0, 263}, {20, 253}},
    };
    for (const PermanentCase& c : cases) {
        GridRig rig;
        rig.settings(c.size, 10, 10, c.format);
        rig.ctx.lines.width = c.width;
        rig.ctx.input.currentColor = 6;
        drawPermanentGrid(rig.ctx, c.anchor, c.cursor);
        PlaneModel expected = rig.before;
        for (int i = 0; i < c.columns; ++i) {
            const int16_t x = static_cast<int16_t>(c.anchor.x + i * c.stepX);
            for (int j = 0; j < c.rows; ++j) {
                const int16_t y = static_cast<int16_t>(c.cursor.y + j * c.stepY);
                if (c.format == GridLineFormat::Dotted) expected.setColor(x, y, 6);
                if (c.format == GridLineFormat::Solid && i == 0)
                    brushLine(expected, {c.anchor.x, y}, {c.cursor.x, y}, c.width, 6);
            }
            if (c.format == GridLineFormat::Solid)
                brushLine(expected, {x, c.cursor.y}, {x, c.anchor.y}, c.width, 6);
        }
        EXPECT_EQ(firstDifference(expected, rig.machine.display), "")
            << static_cast<int>(c.format) << " width " << c.width << " at " << c.anchor.x;
    }
}

TEST(GridCommand, PermanentDrawsAtEveryEnterWhereTheRectangleIs) {
    GridRig rig;
    rig.settings(GridSize::Fixed, 5, 5, GridLineFormat::Dotted);
    rig.ctx.input.currentColor = 3;
    // The first rectangle is one spacing each way, the cursor (360, 150) its top-right corner.
    rig.paced({'P', key::Enter, key::Right, key::Enter});
    PlaneModel expected = rig.before;
    for (int dx : {0, 18})
        for (int x : {355, 360})
            for (int y : {150, 155}) expected.setColor(x + dx, y, 3);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
    EXPECT_EQ(rig.host.waits[1].bottomRow.substr(0, 14), "Permanent grid");
    EXPECT_FALSE(rig.ctx.input.widthInUse);
}

TEST(GridCommand, SolidPermanentGridsShowTheWideMark) {
    GridRig rig;
    rig.ctx.lines.width = 3;
    rig.paced({'P', key::Esc});
    ASSERT_GE(rig.host.waits.size(), 2u);
    EXPECT_EQ(rig.host.waits[1].bottomRow.substr(44, 4), "Wide");
    EXPECT_FALSE(rig.ctx.input.widthInUse); // cleared by Esc
}

TEST(GridCommand, AnAnchorBelowTheDrawableRowsIsOutOfBoundsAndDrawsNothing) {
    for (uint16_t item : {'P', 'T'}) {
        GridRig rig;
        rig.ctx.input.cursor = {360, 258}; // the anchor lands on row 268, under the strip
        rig.paced({item, key::Enter});
        const auto& w = rig.host.waits;
        EXPECT_TRUE(std::any_of(w.begin(), w.end(), [](const auto& s) {
            return s.bottomRow == "Out of bounds" + std::string(67, ' ');
        })) << static_cast<char>(item);
        EXPECT_FALSE(rig.ctx.grid.temporary.shown);
        EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "");
    }
}

// Stretches the first rectangle to 30 x 20 with a fixed anchor: the leftovers
// of the long step slide it, the two fine steps complete the third cell.
constexpr std::initializer_list<uint16_t> Stretch30By20 = {key::Insert, key::Right, key::FineRight,
                                                           key::FineRight, key::Up};

TEST(GridCommand, TemporaryPlacesTheLatticeOfDots) {
    struct TemporaryCase {
        GridSize size;
        uint16_t stepX, stepY, countX, countY;
    };
    const TemporaryCase cases[] = {
        {GridSize::Fixed, 10, 10, 4, 3},
        {GridSize::Variable, 3, 2, 11, 11},
    };
    for (const TemporaryCase& c : cases) {
        GridRig rig;
        rig.settings(c.size, 10, 10, GridLineFormat::Solid);
        std::vector<uint16_t> keys{'T'};
        keys.insert(keys.end(), Stretch30By20);
        keys.push_back(key::Enter);
        rig.host.keys.assign(keys.begin(), keys.end());
        rig.machine.attachHost(&rig.host);
        gridCommand(rig.ctx);
        const TemporaryGridState& g = rig.ctx.grid.temporary;
        ASSERT_TRUE(g.shown);
        EXPECT_EQ(g.origin, (Point{350, 140}));
        EXPECT_EQ(g.stepX, c.stepX);
        EXPECT_EQ(g.stepY, c.stepY);
        EXPECT_EQ(g.countX, c.countX);
        EXPECT_EQ(g.countY, c.countY);
        PlaneModel expected = rig.before;
        for (int i = 0; i < c.countX; ++i)
            for (int j = 0; j < c.countY; ++j) expected.invert(350 + i * c.stepX, 140 + j * c.stepY);
        EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
        EXPECT_TRUE(rig.ctx.input.stripToggleEnabled);
    }
}

TEST(GridCommand, TemporaryAndEscTakesTheGridAwayAndFreesTheIconsCommand) {
    GridRig rig;
    // Place a grid; Icons (i) in a point request is refused while it is shown.
    // Temporary and Esc remove it; then Icons moves the strip to the top.
    rig.paced({'T', key::Enter, 'P', 'i', key::Esc, 'T', key::Esc, 'P', 'i', key::Esc});
    const auto& w = rig.host.waits;
    ASSERT_GE(w.size(), 10u);
    EXPECT_EQ(w[4].bottomRow.substr(0, 14), "Permanent grid"); // after the first i
    EXPECT_EQ(w[9].topRow.substr(0, 14), "Permanent grid");    // after the second i
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::TopShown);
    EXPECT_FALSE(rig.ctx.grid.temporary.shown);
    // No dot is left on the rows that were drawable all along.
    for (int y = 36; y <= 263; ++y)
        for (int x = 0; x < 720; ++x)
            ASSERT_EQ(rig.pixel(x, y), rig.colors[static_cast<std::size_t>(y * 720 + x)]) << x << "," << y;
}

TEST(GridCommand, SpaceCannotHideTheStripWhileTheTemporaryRectangleIsChosen) {
    GridRig rig;
    rig.paced({'T', key::Space, key::FineRight, key::Space, key::Esc});
    const auto& w = rig.host.waits;
    ASSERT_GE(w.size(), 5u);
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(w[i].bottomRow.substr(0, 14), "Temporary grid") << i;
    EXPECT_TRUE(rig.ctx.input.stripToggleEnabled);

    GridRig other;
    EXPECT_EQ(other.paced({'T', 'l'}).chosenIndex, CommandIndex::Lines);
    EXPECT_TRUE(other.ctx.input.stripToggleEnabled);
    EXPECT_FALSE(other.ctx.input.blockOutlineMode);
}

// The column of the highlighted item on the menu row, -1 for none.
int highlightedColumn(const test::WaitSnapshot& s) {
    const auto at = s.bottomAttributes.find('\x1D');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

TEST(GridCommand, FormatAndSizeStartOnTheCurrentSettingAndEscKeepsIt) {
    GridRig rig;
    rig.paced({'F', 'd', 'F', key::Esc, 'S', 'f'});
    const auto& w = rig.host.waits;
    ASSERT_GE(w.size(), 7u);
    EXPECT_EQ(w[1].bottomRow.substr(0, 27), "Line format:  Solid  Dotted");
    EXPECT_EQ(highlightedColumn(w[1]), 14);
    EXPECT_EQ(highlightedColumn(w[2]), 29); // back on Format
    EXPECT_EQ(highlightedColumn(w[3]), 21); // Dotted is now the setting
    EXPECT_EQ(w[5].bottomRow.substr(0, 22), "Size:  Variable  Fixed");
    EXPECT_EQ(highlightedColumn(w[5]), 7);
    EXPECT_EQ(highlightedColumn(w[6]), 37); // back on Size
    EXPECT_EQ(rig.ctx.grid.settings.lineFormat, GridLineFormat::Dotted);
    EXPECT_EQ(rig.ctx.grid.settings.size, GridSize::Fixed);
}

TEST(GridCommand, SpacingEntryStaysWithinOneTo99) {
    struct SpacingCase {
        uint16_t item, start;
        std::initializer_list<uint16_t> keys;
        uint16_t after;
        const char* shown; // the prompt as first shown
    };
    const SpacingCase cases[] = {
        {'X', 99, {key::Up, key::Enter}, 99, "X-spacing: 99"},
        {'X', 1, {key::Down, key::Enter}, 1, "X-spacing: 01"},
        {'X', 5, {key::Up, key::Esc}, 5, "X-spacing: 05"},
        {'Y', 10, {key::Up, key::Up, key::Enter}, 12, "Y-spacing: 10"},
        {'Y', 50, {key::Down, key::Enter}, 49, "Y-spacing: 50"},
    };
    for (const SpacingCase& c : cases) {
        GridRig rig;
        uint16_t& spacing = c.item == 'X' ? rig.ctx.grid.settings.xSpacing : rig.ctx.grid.settings.ySpacing;
        spacing = c.start;
        rig.host.keys = {c.item};
        rig.host.keys.insert(rig.host.keys.end(), c.keys);
        rig.machine.attachHost(&rig.host);
        gridCommand(rig.ctx);
        EXPECT_EQ(spacing, c.after) << c.shown;
        ASSERT_GE(rig.host.waits.size(), 2u);
        EXPECT_EQ(rig.host.waits[1].bottomRow.substr(0, 13), c.shown);
        // Back on the same item.
        EXPECT_EQ(highlightedColumn(rig.host.waits.back()), c.item == 'X' ? 43 : 54);
    }
}

TEST(GridCommand, APermanentGridUnderATemporaryOneHoldsNoDots) {
    GridRig rig;
    rig.settings(GridSize::Fixed, 5, 5, GridLineFormat::Dotted);
    rig.ctx.grid.temporary = {true, {352, 148}, 1, 1, 10, 10}; // dots over the whole rectangle
    toggleGrid(rig.ctx);
    rig.ctx.input.currentColor = 2;
    rig.paced({'P', key::Enter});
    toggleGrid(rig.ctx);
    rig.ctx.grid.temporary.shown = false;
    PlaneModel expected = rig.before;
    for (int x : {355, 360})
        for (int y : {150, 155}) expected.setColor(x, y, 2);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

} // namespace
} // namespace miravelt
