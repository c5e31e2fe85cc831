/*
 * Settings that shape the coordinate readout, the Alt cursor steps and the brush.
 */
#pragma once
#include "display/geometry.h"

#include <cstdint>

namespace miravelt {

enum class CoordinateModeKind : uint8_t { Cartesian = 0, Offset = 1 };
enum class BrushModeKind : uint8_t { Continuous = 0, Singular = 1 };

struct SystemState {
    CoordinateModeKind coordinateMode = CoordinateModeKind::Cartesian;
    Point coordinateOrigin{0, 0};
    uint8_t positiveDirection = 1; // item of the Positive menu
    // Multiplied into the distance from the origin, so -1 makes x grow leftwards.
    int8_t xSign = 1;
    int8_t ySign = 1;
    uint16_t altDeltaX = 72;
    uint16_t altDeltaY = 40;
    BrushModeKind brushMode = BrushModeKind::Continuous;
};

} // namespace miravelt
