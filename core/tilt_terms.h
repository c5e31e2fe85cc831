#pragma once
// An angle of 3-degree steps and the terms that turn points by it
// (1000 cos, 9000 sin, 5000 sin: the sine terms carry the 9/5 pixel shape).

#include "core/trig_tables.h"

#include <cstdint>

namespace miravelt {

struct TiltTerms {
    uint16_t angle = 0; // degrees, 0 to 357 in steps of 3
    int16_t cosine = 1000;
    int16_t sine9 = 0;
    int16_t sine5 = 0;
};

// The terms of an angle in degrees (a multiple of 3 from 0 to 357).
constexpr TiltTerms tiltTermsOf(uint16_t degrees) {
    const std::size_t k = static_cast<std::size_t>(degrees % 360 / 3);
    return {static_cast<uint16_t>(degrees % 360), CosineTable[k], static_cast<int16_t>(9 * SineTable[k]),
            static_cast<int16_t>(5 * SineTable[k])};
}

// The angle turned by +3 or -3 degrees, wrapping from 357 to 0 and back.
constexpr TiltTerms turnedBy(const TiltTerms& angle, int stepDegrees) {
    int degrees = angle.angle + stepDegrees;
    if (degrees >= 360) degrees = 0;
    if (degrees < 0) degrees = 357;
    return tiltTermsOf(static_cast<uint16_t>(degrees));
}

} // namespace miravelt
