/*
 * Finds which pixel rows differ from the last rendered copy and redraws those alone. update marks
 * changed rows, replaces the copy, joins the marks into bands and renders each band into the
 * frame. The returned span views bands_, so it holds until the next update.
 */
#include "platform/screen_changes.h"

#include "platform/text_font.h"

#include <array>
#include <cstring>

namespace miravelt {

namespace {

// Word 45 of a row (pixels 720 to 735) is never shown.
constexpr std::size_t ShownRowBytes = 90;

bool differ(const uint8_t* a, const uint8_t* b, std::size_t n) { return std::memcmp(a, b, n) != 0; }

} // namespace

std::span<const RowBand> ScreenChanges::update(std::span<const uint8_t> bytes) {
    bands_.clear();
    if (bytes.size() < DisplayMemoryBytes) return {};
    const uint8_t* now = bytes.data();
    const uint8_t* was = rendered_.data();
    std::array<bool, ScreenHeight> changed{};
    // The palette colours the whole picture, so a change there marks every row; the empty test
    // must come first, as there is no copy to compare on the first call.
    if (rendered_.empty() || differ(now + PaletteOffset, was + PaletteOffset, 3)) {
        changed.fill(true);
    } else {
        if (!differ(now, was, DisplayMemoryBytes)) return {};
        for (int y = 0; y < ScreenHeight; ++y)
            for (std::size_t p = 0; p < 3 && !changed[static_cast<std::size_t>(y)]; ++p) {
                const std::size_t at = p * PlaneWindowBytes + static_cast<std::size_t>(y * RowBytes);
                changed[static_cast<std::size_t>(y)] = differ(now + at, was + at, ShownRowBytes);
            }
        for (int row = 0; row < TextRows; ++row) {
            const std::size_t cell = static_cast<std::size_t>(row * TextColumns);
            if (!differ(now + TextCharsOffset + cell, was + TextCharsOffset + cell, TextColumns) &&
                !differ(now + TextAttrsOffset + cell, was + TextAttrsOffset + cell, TextColumns))
                continue;
            for (int y = row * GlyphHeight; y < (row + 1) * GlyphHeight; ++y)
                changed[static_cast<std::size_t>(y)] = true;
        }
    }
    // The copy is refreshed before drawing because renderScreenRows is given it as its source.
    rendered_.assign(now, now + DisplayMemoryBytes);

    for (int y = 0; y < ScreenHeight; ++y) {
        if (!changed[static_cast<std::size_t>(y)]) continue;
        // Rows 3, 4, 5 and 9 become the bands {3, 6} and {9, 10}.
        if (!bands_.empty() && bands_.back().end == y)
            bands_.back().end = y + 1;
        else
            bands_.push_back({y, y + 1});
    }
    for (const RowBand& band : bands_) renderScreenRows(rendered_, frame_, band.first, band.end);
    return bands_;
}

} // namespace miravelt
