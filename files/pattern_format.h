#pragma once
// The pattern file: the Paint command's fill pattern.
//
//   offset  size    field
//   0       2       C: columns, 1 to 32
//   2       2       R: rows, 1 to 20
//   4       R x C   the cells row by row from the top, C bytes a row from the
//                   left; each a colour number 0 to 7
//
// Numbers are stored low byte first; the file is 4 + R x C bytes, at most
// 644, and bytes after it are never read. The cells lie as in the
// PaintPattern: row r starts at cell r x C.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace miravelt {

inline constexpr std::size_t PatternFileHeaderBytes = 4;
inline constexpr int PatternFileMaxColumns = 32;
inline constexpr int PatternFileMaxRows = 20;
inline constexpr std::size_t PatternFileMaxBytes =
    PatternFileHeaderBytes + PatternFileMaxColumns * PatternFileMaxRows; // 644

// A pattern as the file holds it: the size and the R x C cells.
struct PatternFileView {
    uint16_t columns = 0;
    uint16_t rows = 0;
    std::span<const uint8_t> cells;
};

std::vector<uint8_t> patternFileBytes(const PatternFileView& pattern);

enum class PatternFileCheck : uint8_t {
    Complete,
    Short,    // shorter than the header, or than 4 + R x C
    BadSize,  // C outside 1 to 32 or R outside 1 to 20
    BadColor, // a cell above 7
};

PatternFileCheck checkPatternFile(std::span<const uint8_t> file);
// The pattern of a file that checkPatternFile found Complete.
PatternFileView patternOfFile(std::span<const uint8_t> file);

} // namespace miravelt
