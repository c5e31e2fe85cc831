/*
 * Works out, sixteen pixels at a time, which pixels an area fill may enter and which ones painting
 * would change. The constructor turns the compare colour into whole-word masks, lays each pattern
 * row along a canvas row from the seed, and gives each canvas row its pattern row. Later, prepare
 * combines these with the planes for a single row, through the portable loop or the AVX2 one, and
 * marks the row ready.
 */
#include "draw/fill_cells.h"

#include "platform/video/processor_avx2.h"

#include <algorithm>

namespace miravelt {

namespace {

struct RowPlanes {
    const uint8_t* blue;
    const uint8_t* red;
    const uint8_t* green;
};

RowPlanes rowPlanes(const uint8_t* planes, int y) {
    const uint8_t* blue = planes + RowBytes * y;
    return {blue, blue + PlaneWindowBytes, blue + 2 * PlaneWindowBytes};
}

MIRAVELT_FILL_BODY void prepareCellsBody(RowPlanes p, const uint16_t* __restrict tileBlue,
                                         const uint16_t* __restrict tileRed,
                                         const uint16_t* __restrict tileGreen,
                                         std::array<uint16_t, 3> compare, uint16_t invert,
                                         FillCell* __restrict cells) {
    for (int w = 0; w < FillCanvasWords; ++w) {
        const uint16_t b = loadPlaneWord(p.blue + 2 * w);
        const uint16_t r = loadPlaneWord(p.red + 2 * w);
        const uint16_t g = loadPlaneWord(p.green + 2 * w);
        // The OR leaves a bit set where the pixel differs from the compare colour in at least one
        // plane. With compare 5, a pixel of colour 5 gives 0: Border keeps the 0 and stops there,
        // Replacement flips it to 1 and passes.
        cells[w].pass =
            static_cast<uint16_t>(invert ^ ((b ^ compare[0]) | (r ^ compare[1]) | (g ^ compare[2])));
        cells[w].differs = static_cast<uint16_t>((b ^ tileBlue[w]) | (r ^ tileRed[w]) | (g ^ tileGreen[w]));
    }
}

void prepareCellsPortable(RowPlanes p, const uint16_t* tileBlue, const uint16_t* tileRed,
                          const uint16_t* tileGreen, std::array<uint16_t, 3> compare, uint16_t invert,
                          FillCell* cells) {
    prepareCellsBody(p, tileBlue, tileRed, tileGreen, compare, invert, cells);
}

#if MIRAVELT_FILL_V3
MIRAVELT_FILL_V3_TARGET void prepareCellsV3(RowPlanes p, const uint16_t* tileBlue, const uint16_t* tileRed,
                                            const uint16_t* tileGreen, std::array<uint16_t, 3> compare,
                                            uint16_t invert, FillCell* cells) {
    prepareCellsBody(p, tileBlue, tileRed, tileGreen, compare, invert, cells);
}
#endif

void prepareCells(RowPlanes p, const uint16_t* tileBlue, const uint16_t* tileRed, const uint16_t* tileGreen,
                  std::array<uint16_t, 3> compare, uint16_t invert, FillCell* cells) {
#if MIRAVELT_FILL_V3
    // The test has to come first, since a processor without these instructions would fault in the
    // V3 body.
    if (fillTakesV3()) return prepareCellsV3(p, tileBlue, tileRed, tileGreen, compare, invert, cells);
#endif
    prepareCellsPortable(p, tileBlue, tileRed, tileGreen, compare, invert, cells);
}

} // namespace

bool fillTakesV3() { return MIRAVELT_FILL_V3 && processorRunsX86_64V3(); }

FillCells::FillCells(uint8_t* planes, const PaintPatternTile& pattern, int seedX, int seedY, int compare,
                     bool border)
    : planes_(planes) {
    // Bit 0 of the colour stands for blue, bit 1 for red and bit 2 for green; spread over a word,
    // each compares 16 pixels with one XOR.
    compare_ = {static_cast<uint16_t>(compare & 1 ? 0xFFFF : 0),
                static_cast<uint16_t>(compare & 2 ? 0xFFFF : 0),
                static_cast<uint16_t>(compare & 4 ? 0xFFFF : 0)};
    invert_ = border ? 0 : 0xFFFF;

    // Each pattern row laid along the row, cell column 0 on the seed column.
    const int width = std::clamp<int>(pattern.width, 1, PatternMaxWidth);
    // The lower bound keeps the remainders below from dividing by zero, the upper one keeps r
    // inside tiles_.
    const int height = std::clamp<int>(pattern.height, 1, PatternMaxHeight);
    // The remainder of a negative number is negative in C++, hence the second step. With seedX 10
    // and width 8, -10 % 8 is -2, which becomes 6; column 10 then falls on (6 + 10) % 8 = 0.
    const int phaseAtZero = ((-seedX) % width + width) % width;
    for (int r = 0; r < height; ++r) {
        // Each plane's row of cells, repeated MSB first through 64 bits, so
        // that any 16 pixels from a phase below 32 can be shifted out of it.
        std::array<uint64_t, 3> repeated{};
        for (int k = 0; k < width; ++k) {
            const uint8_t color = pattern.cells[static_cast<std::size_t>(r * width + k)];
            for (int p = 0; p < 3; ++p)
                if (color & (1 << p)) repeated[static_cast<std::size_t>(p)] |= uint64_t{1} << (63 - k);
        }
        // Each round doubles the filled part: width 5 grows to 10, 20, 40 and then past 64, where
        // the surplus bits drop out.
        for (uint64_t& bits : repeated)
            for (int filled = width; filled < 64; filled *= 2) bits |= bits >> filled;
        FillTileRow& t = tiles_[static_cast<std::size_t>(r)];
        int phase = phaseAtZero;
        for (int w = 0; w < FillTileRow::Words; ++w) {
            const auto at = static_cast<std::size_t>(w);
            t.blue[at] = static_cast<uint16_t>((repeated[0] << phase) >> 48);
            t.red[at] = static_cast<uint16_t>((repeated[1] << phase) >> 48);
            t.green[at] = static_cast<uint16_t>((repeated[2] << phase) >> 48);
            t.pass[at] =
                static_cast<uint16_t>(invert_ ^ ((t.blue[at] ^ compare_[0]) | (t.red[at] ^ compare_[1]) |
                                                 (t.green[at] ^ compare_[2])));
            // The next word starts 16 pixels further on: at width 5, phase 3 is followed by 19 % 5
            // = 4.
            phase = (phase + 16) % width;
        }
    }
    // With seedY 3 and height 8, row 0 takes pattern row 5 and row 3 takes pattern row 0. The
    // pointers lead into this object's own tiles_, so it must stay where it is.
    for (int y = 0, r = ((-seedY) % height + height) % height; y < CanvasHeight;
         ++y, r = r + 1 == height ? 0 : r + 1)
        tileRow_[static_cast<std::size_t>(y)] = &tiles_[static_cast<std::size_t>(r)];
}

void FillCells::prepare(int y) {
    const FillTileRow& t = *tileRow_[static_cast<std::size_t>(y)];
    // The extra 1 skips the cell before row 0, so that row[-1] stays inside the array even for y =
    // 0.
    FillCell* const row = cells_.data() + 1 + FillRowWords * y;
    prepareCells(rowPlanes(planes_, y), t.blue.data(), t.red.data(), t.green.data(), compare_, invert_, row);
    row[-1] = {0, 0}; // word 45 of the row above, or the cell before row 0
    // The loop writes words 0 to 44 only, so this cell would otherwise stay unset.
    row[FillCanvasWords] = {0, 0};
    ready_[static_cast<std::size_t>(y)] = true;
}

} // namespace miravelt
