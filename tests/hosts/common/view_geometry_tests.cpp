/*
 * Checks the window geometry in three independent tables: where the 4:3 view lies in a window, by
 * which whole factors the screen is enlarged before smoothing, and at what whole scale a window
 * fits the usable space. Each table pairs sizes with expected results. Further checks hold the
 * rules behind the numbers, such as staying inside the window and keeping the screen's shape.
 */
#include "hosts/common/view_geometry.h"

#include "platform/video/screen_renderer.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(ViewGeometry, LetterboxIsTheLargestCentredFourByThree) {
    struct Case {
        int w, h;
        ViewRect view;
    };
    // A window of 1366 x 768 is limited by its height: 768 * 4 / 3 = 1024 wide, with (1366 - 1024)
    // / 2 = 171 at each side. A window without width gives an empty view.
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {720, 540, {0, 0, 720, 540}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1366, 768, {171, 0, 1024, 768}},
        {800, 800, {0, 100, 800, 600}},
        {1000, 720, {20, 0, 960, 720}},
        {3, 1, {1, 0, 1, 1}},
        {0, 600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const ViewRect v = letterbox(c.w, c.h);
        EXPECT_EQ(v, c.view);
        EXPECT_LE(v.x + v.w, c.w);
        EXPECT_LE(v.y + v.h, c.h);
    }
}

TEST(ViewGeometry, PrescaleTakesTheWholeFactorsThatFit) {
    struct Case {
        ViewRect view;
        int maxTexture;
        Prescale factors;
    };
    // The factors are separate for each axis and rounded down: 1440 x 1080 over 720 x 300 gives 2
    // and 3. A maxTexture of 0 sets no limit; 4096 holds 8000 x 6000 to 4096 / 720 = 5 and 4096 /
    // 300 = 13.
    const Case cases[] =
        {
            {{0, 0, 720, 540}, 0, {1, 1}},       {{0, 0, 960, 720}, 0, {1, 2}},
            {{0, 0, 1440, 1080}, 0, {2, 3}},     {{0, 0, 2160, 1620}, 8192, {3, 5}},
            {{0, 0, 400, 300}, 0, {1, 1}},       // smaller than the screen: never below 1
            {{0, 0, 8000, 6000}, 4096, {5, 13}}, // held to the largest texture
            {{0, 0, 8000, 6000}, 500, {1, 1}},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.w << "x" << c.view.h << " max " << c.maxTexture);
        const Prescale p = prescaleFor(c.view, ScreenWidth, ScreenHeight, c.maxTexture, c.maxTexture);
        EXPECT_EQ(p, c.factors);
        // The smoothing step then only ever enlarges, by less than one whole factor more.
        if (c.maxTexture == 0) {
            EXPECT_LE(ScreenWidth * p.x, std::max(c.view.w, ScreenWidth));
            EXPECT_LE(ScreenHeight * p.y, std::max(c.view.h, ScreenHeight));
        }
    }
}

TEST(ViewGeometry, WindowTakesTheLargestWholeScaleThatFits) {
    struct Case {
        int usableW, usableH;
        int scale;
    };
    // Scale 2 needs 1440 x 1080, so 1050 usable lines leave it at 1 and 1200 allow 2.
    const Case cases[] = {
        {1366, 768, 1},  {1920, 1050, 1}, {1920, 1200, 2}, {2560, 1400, 2},
        {3840, 2100, 3}, {3840, 2160, 3}, {640, 480, 1}, // never below the smallest window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usableW << "x" << c.usableH);
        const int scale = largestScaleThatFits(c.usableW, c.usableH);
        EXPECT_EQ(scale, c.scale);
        const WindowSize s = windowSizeForScale(scale);
        EXPECT_EQ(s.w, ScreenWidth * scale) << "every picture column equally wide";
        EXPECT_EQ(s.w * ShownHeightRatio, s.h * ShownWidthRatio) << "the screen fills the window";
    }
    EXPECT_EQ(windowSizeForScale(0), MinimumWindowSize);
    EXPECT_EQ(MinimumWindowSize, (WindowSize{720, 540}));
}

} // namespace
} // namespace miravelt
