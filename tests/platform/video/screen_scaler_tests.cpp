// The screen scaled to a view: crisp blocks with Nearest, smoothing only at
// block edges with Sharp, and an area scaled on its own the same as that area
// of the whole view.

#include "platform/video/screen_scaler.h"

#include <gtest/gtest.h>

#include <random>

namespace miravelt {
namespace {

// The fixed seed makes a failure repeatable. The eight colours matter too: the Sharp test takes a
// channel other than 0 or 0xFF as proof of mixing, which works only while colorRgb gives those two
// channel values for 0 to 7.
std::vector<uint32_t> randomFrame(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> frame(ScreenPixels);
    for (auto& p : frame) p = colorRgb(static_cast<int>(random() % 8));
    return frame;
}

struct View {
    int w, h;
};
// Over a screen of 720 x 300 these give a whole factor across with a broken one down (1440 x 1080
// is 2 by 3.6), broken factors both ways (1000 x 750), and a view narrower than the screen (400 x
// 300).
constexpr View Views[] = {{720, 540}, {960, 720}, {1000, 750}, {1440, 1080}, {2880, 2160}, {400, 300}};

TEST(ScreenScaler, NearestMakesEveryScreenPixelOneSolidBlock) {
    const auto frame = randomFrame(1);
    for (const View v : Views) {
        SCOPED_TRACE(testing::Message() << v.w << "x" << v.h);
        ScreenScaler scaler;
        scaler.setView(v.w, v.h, ScreenFilter::Nearest);
        const auto view = scaler.scaled(frame);
        // The screen pixel under each view pixel's centre, and blocks that
        // differ in size by one pixel at most.
        auto source = [](int d, int viewSize, int screenSize) {
            // The centre (d + 0.5) * screenSize / viewSize, doubled to stay in integers and
            // rounded down. For 540 rows over 300, d = 1 gives 900 / 1080 = 0 and d = 2 gives 1500
            // / 1080 = 1. As 2d + 1 stays below 2 * viewSize, the result stays below screenSize.
            return (2 * d + 1) * screenSize / (2 * viewSize);
        };
        for (int y = 0; y < v.h; ++y)
            for (int x = 0; x < v.w; ++x)
                ASSERT_EQ(view[static_cast<std::size_t>(y * v.w + x)],
                          frame[static_cast<std::size_t>(source(y, v.h, ScreenHeight) * ScreenWidth +
                                                         source(x, v.w, ScreenWidth))])
                    << x << "," << y;
        auto blockSizes = [&](int viewSize, int screenSize) {
            std::vector<int> sizes(static_cast<std::size_t>(screenSize), 0);
            for (int d = 0; d < viewSize; ++d)
                ++sizes[static_cast<std::size_t>(source(d, viewSize, screenSize))];
            return sizes;
        };
        // At 400 wide some of the 720 columns get no view pixel, so a smallest block of 1 cannot
        // be asked there. The pixel comparison above still covers that view.
        if (v.w >= ScreenWidth && v.h >= ScreenHeight)
            for (const auto& sizes : {blockSizes(v.w, ScreenWidth), blockSizes(v.h, ScreenHeight)}) {
                const auto [small, large] = std::minmax_element(sizes.begin(), sizes.end());
                EXPECT_GE(*small, 1);
                EXPECT_LE(*large - *small, 1);
            }
    }
}

TEST(ScreenScaler, SharpSmoothsOnlyWhereBlocksMeet) {
    const auto frame = randomFrame(2);
    ScreenScaler nearest, sharp;
    // At whole factors nothing is left to smooth.
    nearest.setView(1440, 900, ScreenFilter::Nearest);
    // 1440 is twice 720 and 900 three times 300, so block edges fall exactly between view pixels
    // and both filters must agree.
    sharp.setView(1440, 900, ScreenFilter::Sharp);
    EXPECT_EQ(sharp.scaled(frame), nearest.scaled(frame));
    // 3.6 rows a pixel at 1080: whole rows between the smoothed ones.
    sharp.setView(1440, 1080, ScreenFilter::Sharp);
    const auto view = sharp.scaled(frame);
    int blendedRows = 0;
    for (int y = 0; y < 1080; ++y) {
        bool blended = false;
        for (int x = 0; x < 1440; x += 2) {
            const uint32_t p = view[static_cast<std::size_t>(y * 1440 + x)];
            // Columns are whole: both pixels of each screen pixel alike.
            ASSERT_EQ(p, view[static_cast<std::size_t>(y * 1440 + x + 1)]);
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t channel = (p >> shift) & 0xFF;
                blended |= channel != 0 && channel != 0xFF;
            }
        }
        blendedRows += blended;
    }
    EXPECT_GT(blendedRows, 0);
    // Block edges lie at multiples of 3.6 rows. Of the 299 inner ones, the 59 at multiples of 18
    // fall between two rows, so 240 rows straddle an edge, well under this limit of 540.
    EXPECT_LT(blendedRows, 1080 / 2);
}

TEST(ScreenScaler, AnAreaAloneIsThatAreaOfTheWholeView) {
    const auto frame = randomFrame(3);
    // One single row, the whole screen, the bottom right corner (672 + 48 = 720, 288 + 12 = 300)
    // and an odd height in the middle.
    const ScreenRect rects[] = {{48, 10, 48, 1}, {0, 0, 720, 300}, {672, 288, 48, 12}, {96, 100, 144, 37}};
    for (const ScreenFilter filter : {ScreenFilter::Nearest, ScreenFilter::Sharp})
        for (const View v : {View{720, 540}, View{1000, 750}, View{1440, 1080}}) {
            SCOPED_TRACE(testing::Message() << v.w << "x" << v.h << " filter " << static_cast<int>(filter));
            ScreenScaler scaler;
            scaler.setView(v.w, v.h, filter);
            const auto whole = scaler.scaled(frame);
            for (const ScreenRect& rect : rects) {
                const ScreenScaler::Area area = scaler.viewAreaOf(rect);
                auto inArea = [&](int x, int y) {
                    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
                };
                // What the rectangle shows reaches no view pixel outside the area.
                auto changed = frame;
                // Flipping the 24 low bits gives each pixel of the rectangle another colour, so
                // comparing two whole views shows how far it reaches. The check goes one way: a
                // view pixel inside the area may stay the same.
                for (int y = rect.y; y < rect.y + rect.h; ++y)
                    for (int x = rect.x; x < rect.x + rect.w; ++x)
                        changed[static_cast<std::size_t>(y * ScreenWidth + x)] ^= 0x00FFFFFFu;
                const auto changedView = scaler.scaled(changed);
                for (int y = 0; y < v.h; ++y)
                    for (int x = 0; x < v.w; ++x)
                        if (changedView[static_cast<std::size_t>(y * v.w + x)] !=
                            whole[static_cast<std::size_t>(y * v.w + x)]) {
                            ASSERT_TRUE(inArea(x, y)) << x << "," << y;
                        }
                // The filler marks pixels that scale() has not written. It gets the start of the
                // whole view and the full row length v.w, so the area must land at its own place
                // and the filler must survive around it.
                std::vector<uint32_t> view(whole.size(), 0x12345678u);
                scaler.scale(frame, area, view.data(), v.w);
                for (int y = 0; y < v.h; ++y)
                    for (int x = 0; x < v.w; ++x) {
                        const auto at = static_cast<std::size_t>(y * v.w + x);
                        ASSERT_EQ(view[at], inArea(x, y) ? whole[at] : 0x12345678u) << x << "," << y;
                    }
            }
        }
}

TEST(ScreenScaler, BothKernelsGiveTheSamePixels) {
    // Every channel value, alpha too, so that any difference in the mixing shows.
    std::mt19937 random(4);
    std::vector<uint32_t> frame(ScreenPixels);
    for (auto& p : frame) p = static_cast<uint32_t>(random());
    // The AVX2 kernel cannot execute without the processor's support, so the test is skipped
    // rather than failed.
    if (!kernelRuns(RowKernel::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
    // Narrower than the screen, whole and broken factors, odd sizes, 4K.
    const View views[] = {{400, 300},  {720, 540},   {721, 541},  {1000, 750},
                          {1023, 767}, {1440, 1080}, {2880, 2160}};
    // Widths of 5 and 7 are less than the eight 32-bit pixels of an AVX2 register, and 713 + 7
    // ends exactly at the right edge, where a write too wide would spill into the next row.
    const ScreenRect rects[] = {{0, 0, 720, 300}, {1, 3, 5, 1}, {713, 290, 7, 10}, {96, 100, 144, 37}};
    for (const ScreenFilter filter : {ScreenFilter::Nearest, ScreenFilter::Sharp})
        for (const View v : views) {
            SCOPED_TRACE(testing::Message() << v.w << "x" << v.h << " filter " << static_cast<int>(filter));
            ScreenScaler scaler;
            scaler.setView(v.w, v.h, filter);
            for (const ScreenRect& rect : rects) {
                const ScreenScaler::Area area = scaler.viewAreaOf(rect);
                // Both buffers start with the same filler and are compared whole, so a kernel that
                // writes outside the area on its own fails as well.
                std::vector<uint32_t> portable(static_cast<std::size_t>(v.w * v.h), 0x12345678u),
                    vector = portable;
                scaler.scale(frame, area, portable.data(), v.w, RowKernel::Portable);
                scaler.scale(frame, area, vector.data(), v.w, RowKernel::Avx2);
                ASSERT_EQ(vector, portable) << rect.x << "," << rect.y;
            }
        }
}

} // namespace
} // namespace miravelt
