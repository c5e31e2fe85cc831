#pragma once
// Rows of the menu strip, its icon bar and text band, and of the drawing area,
// for each strip position. The strip covers 36 rows.

#include "display/strip_state.h"
#include "platform/video/display_memory.h"

namespace miravelt {

inline constexpr int StripRows = StripSaveRows;
inline constexpr int StripBytes = StripRows * 92; // 3,312
inline constexpr int TextBandBytes = 14 * 92;     // 1,288

struct RowRange {
    int first;
    int last;
    bool contains(int y) const { return y >= first && y <= last; }
};

struct StripGeometry {
    int stripFirstRow;
    int iconBarFirstRow;
    int lowerSwatchFirstRow;
    int textBandFirstRow;
    int menuRow; // text row of the menu row
    RowRange drawableRows;
};

constexpr bool stripShown(StripPositionKind p) {
    return p == StripPositionKind::BottomShown || p == StripPositionKind::TopShown;
}
constexpr bool stripAtTop(StripPositionKind p) {
    return p == StripPositionKind::TopShown || p == StripPositionKind::TopHidden;
}

// Where the strip lies at its edge, shown or not.
constexpr StripGeometry stripGeometry(StripPositionKind p) {
    if (stripAtTop(p)) return {0, 14, 25, 0, 0, {36, 299}};
    return {264, 264, 275, 286, 24, {0, 263}};
}

constexpr RowRange drawableRows(StripPositionKind p) {
    return stripShown(p) ? stripGeometry(p).drawableRows : RowRange{0, 299};
}

// Text cell of column 0 of the menu row.
constexpr int menuRowCell(StripPositionKind p) { return stripGeometry(p).menuRow * 80; }

} // namespace miravelt
