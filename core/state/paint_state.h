#pragma once
// What the Paint command keeps for the whole run besides the pattern: the
// inputs of the area fill.

#include <cstdint>

namespace miravelt {

enum class FillMode : uint8_t { Replacement, Border };

struct PaintState {
    FillMode fillMode = FillMode::Replacement;
    uint8_t borderColor = 0;
};

} // namespace miravelt
