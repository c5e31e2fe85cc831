/*
 * Marks, for each pixel row, which 48-pixel columns differ from the bytes rendered last, and
 * derives both the rows to render and the rectangles to report from those marks. Plane and text
 * differences go into the same marks, so a spot changed in both is reported once. The order
 * matters: the comparison needs the old copy, and rendering reads the new one, so the copy is
 * replaced between the two.
 */
#include "platform/video/screen_changes.h"

#include "platform/video/text_font.h"

#include <array>
#include <cstring>

namespace miravelt {

namespace {

// Bit c: change column c.
using ColumnMask = uint16_t;
constexpr ColumnMask AllColumns = (1u << ChangeColumns) - 1;
// A column's three plane words.
constexpr std::size_t ColumnBytes = ChangeColumnWidth / 8;
// Word 45 of a row (pixels 720 to 735) is never shown.
constexpr std::size_t ShownRowBytes = ScreenWidth / 8;

bool differ(const uint8_t* a, const uint8_t* b, std::size_t n) { return std::memcmp(a, b, n) != 0; }

// Both ends are inclusive, and a span may straddle a column edge: pixels 45 to 53 give columns 0
// and 1, mask 3.
ColumnMask columnsOfPixels(int first, int last) {
    ColumnMask mask = 0;
    for (int c = first / ChangeColumnWidth; c <= last / ChangeColumnWidth; ++c)
        mask = static_cast<ColumnMask>(mask | (1u << c));
    return mask;
}

} // namespace

std::span<const ScreenRect> ScreenChanges::update(std::span<const uint8_t> bytes) {
    rects_.clear();
    // Too short an input leaves the frame and the copy as they were and reports no change.
    if (bytes.size() < DisplayMemoryBytes) return {};
    const uint8_t* now = bytes.data();
    const uint8_t* was = rendered_.data();
    std::array<ColumnMask, ScreenHeight> changed{};
    // A palette byte can recolour pixels anywhere, so every column counts as changed. The empty
    // test must come first, as there are no old bytes to compare before the first update.
    if (rendered_.empty() || differ(now + PaletteOffset, was + PaletteOffset, 3)) {
        changed.fill(AllColumns);
    } else {
        if (!differ(now, was, DisplayMemoryBytes)) return {};
        for (int y = 0; y < ScreenHeight; ++y)
            for (std::size_t p = 0; p < 3; ++p) {
                const std::size_t at = p * PlaneWindowBytes + static_cast<std::size_t>(y * RowBytes);
                if (!differ(now + at, was + at, ShownRowBytes)) continue;
                for (int c = 0; c < ChangeColumns; ++c) {
                    // A column is whole plane words, so the byte order within a word cannot move a
                    // change into a neighbour: column 2 is bytes 12 to 17, pixels 96 to 143.
                    const std::size_t column = at + static_cast<std::size_t>(c) * ColumnBytes;
                    if (differ(now + column, was + column, ColumnBytes))
                        changed[static_cast<std::size_t>(y)] |= static_cast<ColumnMask>(1u << c);
                }
            }
        for (int row = 0; row < TextRows; ++row)
            for (int column = 0; column < TextColumns; ++column) {
                const std::size_t cell = static_cast<std::size_t>(row * TextColumns + column);
                if (now[TextCharsOffset + cell] == was[TextCharsOffset + cell] &&
                    now[TextAttrsOffset + cell] == was[TextAttrsOffset + cell])
                    continue;
                const ColumnMask mask =
                    columnsOfPixels(GlyphWidth * column, GlyphWidth * column + GlyphWidth - 1);
                for (int y = row * GlyphHeight; y < (row + 1) * GlyphHeight; ++y)
                    changed[static_cast<std::size_t>(y)] |= mask;
            }
    }
    rendered_.assign(now, now + DisplayMemoryBytes);

    // Whole rows are rendered again, each band of changed rows at once.
    for (int y = 0; y < ScreenHeight;) {
        if (!changed[static_cast<std::size_t>(y)]) {
            ++y;
            continue;
        }
        const int first = y;
        while (y < ScreenHeight && changed[static_cast<std::size_t>(y)]) ++y;
        renderScreenRows(rendered_, frame_, first, y);
    }

    // Each column's runs of changed rows; a run alike a rectangle that ends
    // at the column's left edge grows that rectangle instead.
    for (int c = 0; c < ChangeColumns; ++c) {
        // Fixed before this column adds its own runs, so the search covers only rectangles begun
        // further left.
        const std::size_t earlierColumns = rects_.size();
        const auto bit = static_cast<ColumnMask>(1u << c);
        for (int y = 0; y < ScreenHeight;) {
            if (!(changed[static_cast<std::size_t>(y)] & bit)) {
                ++y;
                continue;
            }
            const int first = y;
            while (y < ScreenHeight && (changed[static_cast<std::size_t>(y)] & bit)) ++y;
            const ScreenRect run{ChangeColumnWidth * c, first, ChangeColumnWidth, y - first};
            bool grown = false;
            for (std::size_t i = 0; i < earlierColumns && !grown; ++i) {
                ScreenRect& r = rects_[i];
                // Rows 10 to 19 changed in columns 3 and 4 give x 144, w 48, which the run at x
                // 192 widens to 96.
                if (r.y == run.y && r.h == run.h && r.x + r.w == run.x) {
                    r.w += run.w;
                    grown = true;
                }
            }
            if (!grown) rects_.push_back(run);
        }
    }
    // The span views rects_, so it holds only until the next update clears the list.
    return rects_;
}

} // namespace miravelt
