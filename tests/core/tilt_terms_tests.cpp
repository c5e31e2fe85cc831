/*
 * Checks the integer sine and cosine tables and the tilt terms made from them. The tables hold
 * thousandths for every third degree, and tiltTermsOf and turnedBy must reach the same terms
 * whether an angle is set directly or stepped to.
 */
#include "core/tilt_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace miravelt {
namespace {

TEST(TrigTables, RoundedThousandfoldSineAndCosineOfEveryThirdDegree) {
    // The index is the angle divided by 3, so entry 15 belongs to 45 degrees and holds 707. Entry
    // 120 repeats entry 0 for the full circle.
    for (std::size_t k = 0; k <= 120; ++k) {
        const double radians = static_cast<double>(3 * k) * std::numbers::pi / 180.0;
        EXPECT_EQ(SineTable[k], std::lround(1000.0 * std::sin(radians))) << 3 * k << " degrees";
        EXPECT_EQ(CosineTable[k], std::lround(1000.0 * std::cos(radians))) << 3 * k << " degrees";
    }
    EXPECT_EQ(SineTable[120], SineTable[0]);
    EXPECT_EQ(CosineTable[120], CosineTable[0]);
}

TEST(TrigTables, TiltTermsOfAnAngle) {
    struct Case {
        uint16_t degrees;
        TiltTerms terms;
    };
    // The sine is rounded before it is multiplied: 9 * 707 is 6363, where rounding 9000 times the
    // exact sine would give 6364.
    const Case cases[] = {
        {0, {0, 1000, 0, 0}},
        {45, {45, 707, 9 * 707, 5 * 707}},
        {90, {90, 0, 9000, 5000}},
        {357, {357, 999, -9 * 52, -5 * 52}},
    };
    for (const Case& c : cases) {
        const TiltTerms t = tiltTermsOf(c.degrees);
        EXPECT_EQ(t.angle, c.terms.angle);
        EXPECT_EQ(t.cosine, c.terms.cosine) << c.degrees;
        EXPECT_EQ(t.sine9, c.terms.sine9) << c.degrees;
        EXPECT_EQ(t.sine5, c.terms.sine5) << c.degrees;
    }
}

// The angle keys step the same terms as the tilt entry sets.
TEST(TrigTables, AngleKeyStepsAgreeWithTheTermsOfTheAngle) {
    for (int degrees = 0; degrees < 360; degrees += 3) {
        // Adding 357 goes back 3 degrees without a negative value. The loop thus includes both
        // wraps, 357 up to 0 and 0 down to 357.
        const TiltTerms up = turnedBy(tiltTermsOf(static_cast<uint16_t>((degrees + 357) % 360)), 3);
        const TiltTerms down = turnedBy(tiltTermsOf(static_cast<uint16_t>((degrees + 3) % 360)), -3);
        for (const TiltTerms& t : {up, down}) {
            const TiltTerms want = tiltTermsOf(static_cast<uint16_t>(degrees));
            EXPECT_EQ(t.angle, want.angle);
            EXPECT_EQ(t.cosine, want.cosine) << degrees;
            EXPECT_EQ(t.sine9, want.sine9) << degrees;
            EXPECT_EQ(t.sine5, want.sine5) << degrees;
        }
    }
}

} // namespace
} // namespace miravelt
