#pragma once
#include <cstdint>

namespace miravelt {

// The tilt of Conics figures and its terms (1000 cos, 9000 sin, 5000 sin).
struct TiltTerms {
    uint16_t angle = 0; // degrees, 0 to 357 in steps of 3
    int16_t cosine = 1000;
    int16_t sine9 = 0;
    int16_t sine5 = 0;
};

struct ConicState {
    TiltTerms TiltAngle{};
};

struct TextAngleState {
    TiltTerms TextAngle{};
};

} // namespace miravelt
