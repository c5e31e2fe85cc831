#include "draw/erase_planes.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravelt {
namespace {

TEST(ErasePlane, AWhitePictureLosesRedThenBlue) {
    test::Rig rig;
    for (Plane p : AllPlanes) {
        const auto plane = rig.machine.display.planeBytes(p);
        std::fill(plane.begin(), plane.end(), uint8_t{0xFF});
    }
    erasePlane(rig.machine.display, Plane::Red);
    for (auto [x, y] : {std::pair{0, 0}, {719, 299}, {360, 150}}) EXPECT_EQ(rig.pixel(x, y), 5); // cyan
    erasePlane(rig.machine.display, Plane::Blue);
    for (auto [x, y] : {std::pair{0, 0}, {719, 299}, {360, 150}}) EXPECT_EQ(rig.pixel(x, y), 4); // green
    // The first 16,100 words go: the Canvas, the strip save area after it and
    // the unused bytes up to 32,200. The window's last 568 bytes and the green plane stay.
    constexpr std::size_t ErasedBytes = 32200;
    for (Plane p : {Plane::Blue, Plane::Red}) {
        const auto bytes = rig.machine.display.planeBytes(p);
        EXPECT_TRUE(
            std::all_of(bytes.begin(), bytes.begin() + ErasedBytes, [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(
            std::all_of(bytes.begin() + ErasedBytes, bytes.end(), [](uint8_t b) { return b == 0xFF; }));
    }
    const auto green = rig.machine.display.planeBytes(Plane::Green);
    EXPECT_TRUE(std::all_of(green.begin(), green.end(), [](uint8_t b) { return b == 0xFF; }));
}

} // namespace
} // namespace miravelt
