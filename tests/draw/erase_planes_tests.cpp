/*
 * Checks that erasing a display plane removes just that colour component; the erasures build on
 * each other, so white (7) without red (2) is 5, and without blue (1) as well it is 4.
 */
#include "draw/erase_planes.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravelt {
namespace {

TEST(ErasePlane, AWhitePictureLosesRedThenBlue) {
    test::Rig rig;
    // Whole planes are filled, past the Canvas too, so that the bytes from PlaneEraseBytes on can
    // show where the erasure stops.
    for (Plane p : AllPlanes) std::ranges::fill(rig.machine.display.planeBytes(p), uint8_t{0xFF});
    erasePlane(rig.machine.display, Plane::Red);
    for (auto [x, y] : {std::pair{0, 0}, {719, 299}, {360, 150}}) EXPECT_EQ(rig.pixel(x, y), 5); // cyan
    erasePlane(rig.machine.display, Plane::Blue);
    for (auto [x, y] : {std::pair{0, 0}, {719, 299}, {360, 150}}) EXPECT_EQ(rig.pixel(x, y), 4); // green
    // The strip save area goes with the plane; the window's last bytes and the green plane stay.
    for (Plane p : {Plane::Blue, Plane::Red}) {
        const auto bytes = rig.machine.display.planeBytes(p);
        EXPECT_TRUE(
            std::all_of(bytes.begin(), bytes.begin() + PlaneEraseBytes, [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(
            std::all_of(bytes.begin() + PlaneEraseBytes, bytes.end(), [](uint8_t b) { return b == 0xFF; }));
    }
    const auto green = rig.machine.display.planeBytes(Plane::Green);
    EXPECT_TRUE(std::all_of(green.begin(), green.end(), [](uint8_t b) { return b == 0xFF; }));
}

} // namespace
} // namespace miravelt
