#pragma once
#include "draw/line_state.h"
#include "draw/trig_tables.h"

#include <cstdint>

namespace miravelt {

// The tilt of Conics figures and its terms (1000 cos, 9000 sin, 5000 sin).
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

struct ConicState {
    TiltTerms TiltAngle{};
    // Segments around the current Ellipse-routine figure: 3 to 10 for a polygon,
    // 120 for an ellipse before its size class is applied.
    uint16_t PolygonSides = 120;
    // The vertical radius comes from the horizontal one (Circle and the polygons).
    bool aspect = true;
    // How the figure routine draws: the rubber band, or for good on Enter.
    LineMode figureMode = LineMode::Preview;
};

struct TextAngleState {
    TiltTerms TextAngle{};
};

} // namespace miravelt
