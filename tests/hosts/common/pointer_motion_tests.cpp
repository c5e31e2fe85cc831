#include "hosts/common/pointer_motion.h"

#include "core/mouse.h"
#include "platform/serial/mouse_packets.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace miravelt {
namespace {

PixelSteps addAll(PointerMotion& motion, const std::vector<std::pair<double, double>>& steps) {
    PixelSteps sum;
    for (auto [right, down] : steps) {
        const PixelSteps s = motion.add(right, down);
        sum.right += s.right;
        sum.up += s.up;
    }
    return sum;
}

TEST(PointerMotion, StepsWholeScreenPixelsAcrossAndDown) {
    struct Case {
        double across, down;    // window points a screen pixel takes
        double right, downward; // one host motion, in window points
        PixelSteps steps;
    };
    const Case cases[] = {
        {1.0, 1.0, 5, 5, {5, -5}}, // positive down on the host is negative (down) for the mouse
        {1.0, 1.0, -3, -2, {-3, 2}},
        {2.0, 4.0, 8, 20, {4, -5}},
        {1.5, 2.5, 3, 5, {2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << "x" << c.down << " " << c.right << "," << c.downward);
        PointerMotion motion;
        motion.setPixelSize(c.across, c.down);
        EXPECT_EQ(motion.add(c.right, c.downward), c.steps);
    }
}

TEST(PointerMotion, SlowMotionAddsUpInsteadOfBeingLost) {
    PointerMotion motion;
    motion.setPixelSize(4.0, 8.0);
    // One point at a time: each step is a quarter of a pixel across and an eighth down.
    const PixelSteps forward = addAll(motion, std::vector<std::pair<double, double>>(16, {1.0, 1.0}));
    EXPECT_EQ(forward, (PixelSteps{4, -2}));
    // Going back the same way ends where it started, with nothing left over.
    const PixelSteps back = addAll(motion, std::vector<std::pair<double, double>>(16, {-1.0, -1.0}));
    EXPECT_EQ(back, (PixelSteps{-4, 2}));
    EXPECT_EQ(motion.add(0.5, 0.5), (PixelSteps{}));
}

TEST(PointerMotion, ForgottenFractionsDoNotCarryIntoTheNextGrab) {
    PointerMotion motion;
    motion.setPixelSize(2.0, 2.0);
    EXPECT_EQ(motion.add(1, 1), (PixelSteps{0, 0}));
    motion.forgetFractions();
    EXPECT_EQ(motion.add(1, 1), (PixelSteps{0, 0}));
    EXPECT_EQ(motion.add(1, 1), (PixelSteps{1, -1}));
}

TEST(PointerMotion, NonPositivePixelSizesAreTakenAsOnePoint) {
    PointerMotion motion;
    motion.setPixelSize(0, -2);
    EXPECT_EQ(motion.add(3, 3), (PixelSteps{3, -3}));
}

// The counts of a motion of n pixels, packed as the window sends them and
// read by the program, move its cursor n pixels, up as down: going down and
// back up returns to the same row, however far (large motions take several
// packets, which the program reads as one).
TEST(PointerMotion, CountsForAMotionGiveBackItsPixelsThroughTheProgramsHalving) {
    struct Case {
        int right, up;
    };
    const Case cases[] = {{0, 1},  {0, -1},  {1, 2},   {-1, -2},  {0, 3},   {0, -3},   {5, 10},
                          {0, 63}, {0, -64}, {0, 127}, {0, -128}, {0, 200}, {7, -299}, {-720, 299}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << "," << c.up);
        const MouseCounts counts = countsFor({c.right, c.up});
        EXPECT_EQ(counts.dx, c.right);
        EXPECT_EQ(halveVertical(counts.dyUp), c.up);

        test::Rig rig;
        rig.installMouseOnPort1();
        auto move = [&](PixelSteps steps) {
            const MouseCounts m = countsFor(steps);
            rig.machine.serial.receive(1, encodeMouseMotion(m.dx, m.dyUp, MouseButtons{}));
            const InputEvent e = readInputEvent(rig.ctx);
            return PixelSteps{e.horizontal, e.vertical};
        };
        const PixelSteps there = move({c.right, c.up});
        EXPECT_EQ(there, (PixelSteps{c.right, c.up}));
        const PixelSteps back = move({-c.right, -c.up});
        EXPECT_EQ(there.up + back.up, 0);
        EXPECT_EQ(there.right + back.right, 0);
    }
}

} // namespace
} // namespace miravelt
