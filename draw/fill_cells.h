#pragma once
// What the area fill's span walk tests and paints: for each pixel of a row,
// whether it is passable now and whether painting it would change it, worked
// out from the three planes and the pattern when the walk first reaches the
// row. The walk then reads and writes one pair of words for 16 pixels, not
// three plane words and the pattern's three; the planes are painted once, at
// the end, where the walk painted.

#include "core/paint_pattern_state.h"
#include "platform/display_memory.h"

#include <array>
#include <cstdint>

namespace miravelt {

// 16 pixels of a row, bit 15 the leftmost, as the plane words hold them.
struct FillCell {
    uint16_t pass;    // passable now
    uint16_t differs; // painting would change the pixel (clear once painted)
};

// Words 0 to 44 of a row hold columns 0 to 719; word 45 is never shown, and
// its cell is never passable.
inline constexpr int FillCanvasWords = CanvasWidth / 16;
inline constexpr int FillRowWords = RowBytes / 2;

// One row as the walk sees it: the cells, and which pixels of the pattern
// laid along the row are passable (what a painted pixel becomes).
struct FillRow {
    FillCell* cells;
    const uint16_t* tilePass;
};

class FillCells {
  public:
    // A fill of the pattern, its cell (0, 0) on the seed, over the rows
    // `first` to `last` of the planes (the blue window, the red and green
    // ones after it). A pixel is passable when it has the colour `compare`
    // (Replacement) or does not (Border).
    FillCells(uint8_t* planes, const PaintPatternTile& pattern, int seedX, int seedY, int compare,
              bool border, int first, int last);
    FillCells(const FillCells&) = delete;
    FillCells& operator=(const FillCells&) = delete;

    // The row's cells, worked out from the planes the first time; the word
    // before word 0 (word 45 of the row above) is never passable either.
    FillRow row(int y) {
        if (!ready_[static_cast<std::size_t>(y)]) [[unlikely]]
            prepare(y);
        return {cells_.data() + 1 + FillRowWords * y, tilePass_[static_cast<std::size_t>(y)]};
    }

    // Gives each pixel the walk painted its pattern colour in the planes.
    void paintPlanes() const;

  private:
    // The pattern along a whole row, a word for each 16 pixels (three more
    // than the row holds, so that whole vectors can be read).
    static constexpr int TileWords = 48;
    struct TiledRow {
        std::array<uint16_t, TileWords> blue, red, green, pass;
    };
    void prepare(int y);

    uint8_t* planes_;
    int first_, last_;
    std::array<TiledRow, PatternMaxHeight> tiles_;
    std::array<const TiledRow*, CanvasHeight> tileRow_;  // the pattern row laid along each row
    std::array<const uint16_t*, CanvasHeight> tilePass_; // and its passable pixels
    std::array<bool, CanvasHeight> ready_{};
    // Left unset until a row is prepared; one cell before row 0.
    std::array<FillCell, 1 + FillRowWords * CanvasHeight> cells_;
    std::array<uint16_t, 3> compare_;
    uint16_t invert_;
};

} // namespace miravelt
