#include "block/zoom_command.h"

#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/state/block_buffer_state.h"
#include "support/canvas_model.h"
#include "support/paced_host.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

const std::string SourcePrompt = "Zoom: source block";
const std::string OutOfBoundsRow = "Out of bounds" + std::string(67, ' ');
// The Canvas rows above the strip at the bottom: the icon bar of the shown strip is left out.
constexpr std::size_t DrawableBytes = 264 * RowBytes;

// A patterned picture with the strip shown at the bottom; the keys paced one a wait.
struct ZoomCommandRig : test::Rig {
    ZoomCommandRig() {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        test::paintTestPattern(machine.display);
        saveMenuStrip(ctx);
        before = PlaneModel::of(machine.display);
        colors = test::canvasColors(machine.display);
    }
    void paced(std::initializer_list<uint16_t> codes) {
        host.keys = codes;
        machine.attachHost(&host);
        zoomCommand(ctx);
    }
    PlaneModel before;
    std::vector<uint8_t> colors;
    test::DisplayPacedHost host{ctx, colors};
};

TEST(ZoomCommand, TheSourceOutlineIs48By25AtTheCursorAndSpaceLeavesTheStrip) {
    struct Case {
        const char* what;
        std::initializer_list<uint16_t> keys;
        std::size_t wait; // the wait looked at: after this many keys
        int x, y;         // the cursor then, the outline's top-right corner
    };
    const Case cases[] = {
        {"on entry", {}, 0, 360, 150},
        {"after Space", {key::Space}, 1, 360, 150},
        {"Space between moves", {key::FineLeft, key::Space, key::FineDown, key::Space}, 4, 359, 151},
    };
    for (const Case& c : cases) {
        ZoomCommandRig rig;
        rig.paced(c.keys);
        ASSERT_GT(rig.host.waits.size(), c.wait) << c.what;
        EXPECT_EQ(rig.host.waits[c.wait].bottomRow.substr(0, SourcePrompt.size()), SourcePrompt) << c.what;
        PlaneModel expected = rig.before;
        for (int x = c.x - 47; x <= c.x; ++x) {
            expected.invert(x, c.y);
            expected.invert(x, c.y + 24);
        }
        for (int y = c.y + 1; y < c.y + 24; ++y) {
            expected.invert(c.x - 47, y);
            expected.invert(c.x, y);
        }
        EXPECT_EQ(firstDifference(expected, DisplayMemory(rig.host.displays[c.wait]), DrawableBytes), "")
            << c.what;
        EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::BottomShown) << c.what;
        EXPECT_TRUE(rig.ctx.input.stripToggleEnabled) << c.what;
    }
}

TEST(ZoomCommand, TheSourceMustFitAll48ColumnsAnd25RowsOnTheDrawableRows) {
    struct Case {
        int x, y;
        bool refused;
    };
    // The source runs from x - 47 to x and from y to y + 24; the strip covers rows 264 to 299.
    const Case cases[] = {{46, 100, true}, {47, 100, false}, {719, 239, false}, {719, 240, true}};
    for (const Case& c : cases) {
        ZoomCommandRig rig;
        rig.ctx.input.cursor = {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)};
        rig.paced({key::Enter, key::Esc, key::Esc});
        ASSERT_GE(rig.host.waits.size(), 2u) << c.x << "," << c.y;
        const std::string& row = rig.host.waits[1].bottomRow;
        EXPECT_EQ(row == OutOfBoundsRow, c.refused) << c.x << "," << c.y << ": " << row;
        EXPECT_EQ(row.starts_with("Zoom: pixel edit"), !c.refused) << c.x << "," << c.y << ": " << row;
    }
}

} // namespace
} // namespace miravelt
