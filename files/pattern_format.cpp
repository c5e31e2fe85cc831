/*
 * Turns a pattern into file bytes and back, with a check between. The check has to come before the
 * view is made, because the view trusts the size words in the header.
 */
#include "files/pattern_format.h"

#include "platform/video/display_memory.h"

#include <algorithm>

namespace miravelt {

std::vector<uint8_t> patternFileBytes(const PatternFileView& pattern) {
    // The smaller count keeps the copy inside the span and drops unused cells: 4 by 3 out of a
    // 640-cell array gives 12 cells and a 16-byte file.
    const std::size_t cells = std::min(std::size_t{pattern.columns} * pattern.rows, pattern.cells.size());
    std::vector<uint8_t> file(PatternFileHeaderBytes + cells);
    file[0] = static_cast<uint8_t>(pattern.columns);
    file[1] = static_cast<uint8_t>(pattern.columns >> 8);
    file[2] = static_cast<uint8_t>(pattern.rows);
    file[3] = static_cast<uint8_t>(pattern.rows >> 8);
    std::copy_n(pattern.cells.begin(), cells, file.begin() + PatternFileHeaderBytes);
    return file;
}

PatternFileCheck checkPatternFile(std::span<const uint8_t> file) {
    if (file.size() < PatternFileHeaderBytes) return PatternFileCheck::Short;
    const int columns = loadPlaneWord(&file[0]), rows = loadPlaneWord(&file[2]);
    if (columns < 1 || columns > PatternFileMaxColumns || rows < 1 || rows > PatternFileMaxRows)
        return PatternFileCheck::BadSize;
    // Both factors are in range by now, so the product is at most 640.
    const std::size_t cells = static_cast<std::size_t>(columns * rows);
    if (file.size() < PatternFileHeaderBytes + cells) return PatternFileCheck::Short;
    const auto body = file.subspan(PatternFileHeaderBytes, cells);
    if (std::any_of(body.begin(), body.end(), [](uint8_t c) { return c > 7; }))
        return PatternFileCheck::BadColor;
    return PatternFileCheck::Complete;
}

// Copies no cells: the view points into the file's bytes, which must outlive it.
PatternFileView patternOfFile(std::span<const uint8_t> file) {
    PatternFileView p;
    p.columns = loadPlaneWord(&file[0]);
    p.rows = loadPlaneWord(&file[2]);
    p.cells = file.subspan(PatternFileHeaderBytes, std::size_t{p.columns} * p.rows);
    return p;
}

} // namespace miravelt
