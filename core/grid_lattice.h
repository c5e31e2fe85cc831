#pragma once
// The columns and rows of a grid over a rectangle whose width and height are
// whole numbers of spacings.

#include "core/state/temporary_grid_state.h"

#include <algorithm>

namespace miravelt {

struct GridLattice {
    int stepX;
    int columns;
    int stepY;
    int rows;
};

constexpr GridLattice gridLattice(const GridSettings& s, int width, int height) {
    // Spacings stay within 1 to 99; never divide by less than 1 whatever is stored.
    const int xs = std::max<int>(s.xSpacing, 1), ys = std::max<int>(s.ySpacing, 1);
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (s.size == GridSize::Fixed) return {xs, width / xs + 1, ys, height / ys + 1};
    return {std::max(width / xs, 1), xs + 1, std::max(height / ys, 1), ys + 1};
}

} // namespace miravelt
