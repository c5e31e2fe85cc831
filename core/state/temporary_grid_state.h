#pragma once
// The grid settings and the overlay of inverted dots that every command puts
// aside around each change of the picture.

#include "display/geometry.h"

#include <cstdint>

namespace miravelt {

enum class GridSize : uint8_t { Variable = 0, Fixed = 1 };
enum class GridLineFormat : uint8_t { Solid = 0, Dotted = 1 };

struct GridSettings {
    // Fixed: pixels between neighbouring grid columns and rows.
    // Variable: the number of cells across and down.
    uint16_t xSpacing = 10; // 1 to 99
    uint16_t ySpacing = 10; // 1 to 99
    GridSize size = GridSize::Variable;
    GridLineFormat lineFormat = GridLineFormat::Solid; // permanent grids only
};

// The overlay of inverted dots; its geometry is fixed when it is placed.
struct TemporaryGridState {
    bool shown = false;
    Point origin{0, 0}; // the top-left dot
    uint16_t stepX = 1;
    uint16_t stepY = 1;
    uint16_t countX = 2;
    uint16_t countY = 2;
};

} // namespace miravelt
