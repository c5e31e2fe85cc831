#pragma once
// What a dot-matrix printer would put on paper for a printer stream: the part
// of ESC/P that the printout uses, and the page as a PNG.
//
//   ESC @        1Bh 40h          reset: line spacing 1/6 inch, head to the left edge
//   ESC A n      1Bh 41h n        line spacing n/72 inch
//   ESC L n1 n2  1Bh 4Ch n1 n2    n1 + 256 n2 columns of double-density bit image follow,
//                                 one byte a column 1/120 inch wide, bit 7 the top dot,
//                                 dots 1/72 inch apart
//   CR           0Dh              head to the left edge
//   LF           0Ah              paper on by the line spacing
//   space        20h              head right by one pica character, 1/10 inch
//
// Any other byte is refused. The page has one dot position per PNG pixel:
// 1/120 inch across, 1/72 inch down.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

inline constexpr int PageDotsPerInchAcross = 120;
inline constexpr int PageDotsPerInchDown = 72;
// A wide carriage, 13.6 inches; and at most 1000 inches of paper.
inline constexpr int PageMaxWidth = 1632;
inline constexpr int PageMaxHeight = 72000;
inline constexpr std::size_t PageRowBytes = PageMaxWidth / 8;

class PrintedPage {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool dot(int x, int y) const;
    // Row y of the page as bits, bit 7 of byte 0 the leftmost dot: (width + 7) / 8 bytes, none
    // set beyond the width; nothing for a row off the page.
    std::span<const uint8_t> row(int y) const;

  private:
    friend struct PageBuilder;
    int width_ = 1;
    int height_ = 1;
    // PageRowBytes for each row reached, one after the other.
    std::vector<uint8_t> rows_;
};

struct PrintedPageResult {
    std::optional<PrintedPage> page;
    std::string error; // names the offset of the byte refused
};

PrintedPageResult interpretPrinterStream(std::span<const uint8_t> stream);

} // namespace miravelt
