#pragma once
#include "core/state/line_state.h"
#include "core/tilt_terms.h"

#include <cstdint>

namespace miravelt {

struct ConicState {
    TiltTerms tiltAngle{};
    // Segments around the current Ellipse-routine figure: 3 to 10 for a polygon,
    // 120 for an ellipse before its size class is applied.
    uint16_t polygonSides = 120;
    // The vertical radius comes from the horizontal one (Circle and the polygons).
    bool aspect = true;
    // How the figure routine draws: the rubber band, or for good on Enter.
    LineMode figureMode = LineMode::Preview;
};

} // namespace miravelt
