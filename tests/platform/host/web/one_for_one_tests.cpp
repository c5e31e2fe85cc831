#include "platform/host/web/one_for_one.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// Every alpha with colours from none to all of it (premultiplied: no channel above the alpha).
std::vector<uint32_t> everyAlpha(int width, int height) {
    std::vector<uint32_t> argb(static_cast<std::size_t>(width) * height);
    for (uint32_t i = 0; i < argb.size(); ++i) {
        const uint32_t a = i % 256, k = i / 256;
        auto channel = [&](uint32_t step) { return a == 0 ? 0 : (k * step + i) % (a + 1); };
        argb[i] = a << 24 | channel(37) << 16 | channel(91) << 8 | channel(13);
    }
    return argb;
}

// The WebAssembly builds' one-for-one laying gives pixman's pixels to the
// bit: every alpha over three backgrounds, the place inside, across every
// edge and outside the target, and a Smooth request of the image's own size.
TEST(OneForOne, TheSamePixelsAsPixman) {
    struct Case {
        const char* what;
        ImagePlace place;
        Resampling resampling;
        uint32_t background;
    };
    const Case cases[] = {
        {"inside, over black", {3, 2, 64, 24}, Resampling::OneForOne, 0x000000},
        {"inside, over white", {3, 2, 64, 24}, Resampling::OneForOne, 0xFFFFFF},
        {"across the top-left", {-5, -3, 64, 24}, Resampling::OneForOne, 0x3C8A11},
        {"across the bottom-right", {40, 10, 5, 5}, Resampling::OneForOne, 0x808080},
        {"outside", {100, 40, 64, 24}, Resampling::OneForOne, 0xFFFFFF},
        {"smooth at its own size", {2, 1, 64, 24}, Resampling::Smooth, 0x102030},
    };
    const std::vector<uint32_t> image = everyAlpha(64, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResampleRequest request;
        request.argb = image;
        request.width = 64;
        request.height = 24;
        request.targetWidth = 70;
        request.targetHeight = 30;
        request.place = c.place;
        request.fill = 0xAA5500;
        request.background = c.background;
        request.resampling = c.resampling;
        ASSERT_TRUE(scalesNothing(request));
        std::string error;
        const auto pixman = resampleImage(request, error);
        ASSERT_TRUE(pixman) << error;
        const auto ours = resampleOneForOne(request, error);
        ASSERT_TRUE(ours) << error;
        ASSERT_EQ(ours->size(), pixman->size());
        int wrong = 0;
        for (std::size_t i = 0; i < ours->size(); ++i) wrong += (*ours)[i] != (*pixman)[i];
        EXPECT_EQ(wrong, 0);
    }
}

TEST(OneForOne, RefusesWhatItWouldHaveToScale) {
    const std::vector<uint32_t> image(16, 0xFF000000);
    ResampleRequest request;
    request.argb = image;
    request.width = 4;
    request.height = 4;
    request.targetWidth = 8;
    request.targetHeight = 8;
    request.place = {0, 0, 8, 8};
    std::string error;
    EXPECT_FALSE(scalesNothing(request));
    EXPECT_FALSE(resampleOneForOne(request, error));
    EXPECT_NE(error.find("not available in this build"), std::string::npos) << error;
    request.resampling = Resampling::OneForOne;
    request.width = 5; // more pixels than it has
    EXPECT_FALSE(resampleOneForOne(request, error));
}

} // namespace
} // namespace miravelt
