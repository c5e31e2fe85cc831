// The paint box of the icon bar picture: the pattern 1:1 with a white line
// to its right and below.

#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/paint_box.h"
#include "draw/paint_command.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

uint8_t imagePixel(const Context& ctx, int x, int row) {
    const PixelAddress a = pixelAddress(x, row);
    uint8_t color = 0;
    for (int p = 0; p < 3; ++p) {
        const uint8_t* word = ctx.strip.iconBarImage.data() + p * IconBarPlaneBytes + a.offset;
        if ((word[0] | (word[1] << 8)) & a.mask()) color |= static_cast<uint8_t>(1 << p);
    }
    return color;
}

TEST(PaintBox, AtStartItShowsTheSolidBlueMixFramedInWhite) {
    test::Rig rig;
    drawPaintBox(rig.ctx);
    for (int row = 1; row <= 21; ++row)
        for (int x = 41; x <= 73; ++x)
            ASSERT_EQ(imagePixel(rig.ctx, x, row), row == 21 || x == 73 ? 7 : 1) << x << ", " << row;
}

TEST(PaintBox, ASmallerPatternIsDrawnInsideTheOldFrame) {
    test::Rig rig;
    drawPaintBox(rig.ctx);
    // A 3 x 2 capture of colours 2 to 7 from (329, 168) at the start position.
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 2; ++r)
            setPixel(rig.machine.display, 329 + k, 168 + r, static_cast<uint8_t>(2 + r * 3 + k));
    // The anchor fixed at (329, 169) and the cursor moved to (331, 168).
    rig.keys({'P', key::Insert, key::Left});
    for (int i = 0; i < 11; ++i) rig.keys({key::FineLeft});
    rig.keys({key::Down});
    for (int i = 0; i < 8; ++i) rig.keys({key::FineDown});
    rig.keys({key::Enter});
    paintCommand(rig.ctx);
    ASSERT_EQ(rig.ctx.pattern.paintPattern.width, 3);
    ASSERT_EQ(rig.ctx.pattern.paintPattern.height, 2);
    for (int row = 1; row <= 21; ++row)
        for (int x = 41; x <= 73; ++x) {
            int want = 0;
            if (x < 44 && row < 3)
                want = 2 + (row - 1) * 3 + (x - 41);
            else if ((x == 44 && row <= 3) || (row == 3 && x <= 44))
                want = 7;
            else if (x == 73 || row == 21)
                want = 7; // the frame of the 32 x 20 pattern stays
            ASSERT_EQ(imagePixel(rig.ctx, x, row), want) << x << ", " << row;
        }
}

} // namespace
} // namespace miravelt
