#include "hosts/window/pointer_motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace miravelt {
namespace {

struct Sum {
    int dx = 0;
    int dyUp = 0;
};

Sum addAll(PointerMotion& motion, const std::vector<std::pair<double, double>>& steps) {
    Sum sum;
    for (auto [right, down] : steps) {
        const MouseCounts c = motion.add(right, down);
        sum.dx += c.dx;
        sum.dyUp += c.dyUp;
    }
    return sum;
}

TEST(PointerMotion, CountsAScreenPixelAcrossAndHalfAPixelDown) {
    struct Case {
        double across, down;    // window points a screen pixel takes
        double right, downward; // one host motion, in window points
        MouseCounts counts;
    };
    const Case cases[] = {
        {1.0, 1.0, 5, 5, {5, -10}}, // positive down on the host is negative (down) for the mouse
        {1.0, 1.0, -3, -2, {-3, 4}},
        {2.0, 4.0, 8, 20, {4, -10}},
        {1.5, 2.5, 3, 5, {2, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << "x" << c.down << " " << c.right << "," << c.downward);
        PointerMotion motion;
        motion.setPixelSize(c.across, c.down);
        EXPECT_EQ(motion.add(c.right, c.downward), c.counts);
    }
}

TEST(PointerMotion, SlowMotionAddsUpInsteadOfBeingLost) {
    PointerMotion motion;
    motion.setPixelSize(4.0, 8.0);
    // One point at a time: each step is a quarter of a pixel across and a quarter of a count down.
    const Sum forward = addAll(motion, std::vector<std::pair<double, double>>(12, {1.0, 1.0}));
    EXPECT_EQ(forward.dx, 3);
    EXPECT_EQ(forward.dyUp, -3);
    // Going back the same way ends where it started, with nothing left over.
    const Sum back = addAll(motion, std::vector<std::pair<double, double>>(12, {-1.0, -1.0}));
    EXPECT_EQ(back.dx, -3);
    EXPECT_EQ(back.dyUp, 3);
}

TEST(PointerMotion, ForgottenFractionsDoNotCarryIntoTheNextGrab) {
    PointerMotion motion;
    motion.setPixelSize(2.0, 4.0);
    EXPECT_EQ(motion.add(1, 1), (MouseCounts{0, 0}));
    motion.forgetFractions();
    EXPECT_EQ(motion.add(1, 1), (MouseCounts{0, 0}));
    EXPECT_EQ(motion.add(1, 1), (MouseCounts{1, -1}));
}

TEST(PointerMotion, NonPositivePixelSizesAreTakenAsOnePoint) {
    PointerMotion motion;
    motion.setPixelSize(0, -2);
    EXPECT_EQ(motion.add(3, 3), (MouseCounts{3, -6}));
}

} // namespace
} // namespace miravelt
