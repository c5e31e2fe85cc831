#pragma once
// What the area fill's span walk tests: for each pixel of a row, whether it
// is passable now and whether painting it would change it, worked out from
// the three planes and the pattern when the walk first reaches the row. The
// walk reads one pair of words for 16 pixels, not three plane words and the
// pattern's three; it paints the planes as it goes, so that what it has done
// is in the display memory at every moment (the screen, a kill).

#include "core/state/paint_pattern_state.h"
#include "platform/video/display_memory.h"

#include <array>
#include <cstdint>

// The fill's loops do little but count bits, shift masks and (making and
// painting whole rows) run through vectors: on x86 each is compiled a second
// time for processors with AVX2, LZCNT, TZCNT and BMI2 (x86-64-v3): its body
// (MIRAVELT_FILL_BODY) inlined into a portable version and into one of that
// target (MIRAVELT_FILL_V3_TARGET), and a call takes the second where
// fillTakesV3(). The processor is asked the first time a fill runs, not when
// the program starts (where a virtual machine makes each question cost).
#define MIRAVELT_FILL_BODY [[gnu::always_inline]] inline
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MIRAVELT_FILL_V3 1
#define MIRAVELT_FILL_V3_TARGET                                                                              \
    __attribute__((target("sse3,ssse3,sse4.1,sse4.2,popcnt,cx16,sahf,avx,avx2,bmi,bmi2,f16c,fma,lzcnt,"      \
                          "movbe,xsave")))
#else
#define MIRAVELT_FILL_V3 0
#define MIRAVELT_FILL_V3_TARGET
#endif

namespace miravelt {

// Whether the fill takes the versions of its loops for x86-64-v3.
bool fillTakesV3();

// 16 pixels of a row, bit 15 the leftmost, as the plane words hold them.
struct FillCell {
    uint16_t pass;    // passable now
    uint16_t differs; // painting would change the pixel (clear once painted)
};

// Words 0 to 44 of a row hold columns 0 to 719; word 45 is never shown, and
// its cell is never passable.
inline constexpr int FillCanvasWords = CanvasWidth / 16;
inline constexpr int FillRowWords = RowBytes / 2;

// The pattern laid along a whole row, a word for each 16 pixels (three more
// than the row holds, so that whole vectors can be read): its colour in each
// plane, and which of its pixels are passable (what a painted pixel becomes).
struct FillTileRow {
    static constexpr int Words = 48;
    std::array<uint16_t, Words> blue, red, green, pass;
};

// Where the walk finds each row: its cells at cells + FillRowWords * y (and
// one before), its plane bytes at blue + RowBytes * y (red and green a window
// apart), its pattern at tile[y]; the cells are made once ready[y] is set.
struct FillRows {
    FillCell* cells;
    uint8_t* blue;
    const FillTileRow* const* tile;
    const bool* ready;
};

class FillCells {
  public:
    // A fill of the pattern, its cell (0, 0) on the seed, in the planes (the
    // blue window, the red and green ones after it). A pixel is passable when
    // it has the colour `compare` (Replacement) or does not (Border).
    FillCells(uint8_t* planes, const PaintPatternTile& pattern, int seedX, int seedY, int compare,
              bool border);
    FillCells(const FillCells&) = delete;
    FillCells& operator=(const FillCells&) = delete;

    FillRows rows() { return {cells_.data() + 1, planes_, tileRow_.data(), ready_.data()}; }
    // Works out the row's cells from the planes; the word before word 0 (word
    // 45 of the row above) is never passable either.
    void prepare(int y);

  private:
    uint8_t* planes_;
    std::array<FillTileRow, PatternMaxHeight> tiles_;
    std::array<const FillTileRow*, CanvasHeight> tileRow_; // the pattern row laid along each row
    std::array<bool, CanvasHeight> ready_{};
    // Left unset until a row is prepared; one cell before row 0.
    std::array<FillCell, 1 + FillRowWords * CanvasHeight> cells_;
    std::array<uint16_t, 3> compare_;
    uint16_t invert_;
};

} // namespace miravelt
