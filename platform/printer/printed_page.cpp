/*
 * Walks a printer stream byte by byte and sets the dots it would print in a bitmap.
 * interpretPrinterStream moves a head position held in a PageBuilder, whose column method grows
 * the bitmap and records the furthest extents. At the end finish turns those extents into the page
 * size and moves the page out. A refused byte ends the walk at once, and the result then carries
 * an error text and no page.
 */
#include "platform/printer/printed_page.h"

#include <algorithm>
#include <cstdio>

namespace miravelt {

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr int PicaDots = PageDotsPerInchAcross / 10;
constexpr int ResetLineSpacing = 12; // 1/6 inch
constexpr int BitImageDotRows = 8;

std::string hexByte(uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", b);
    return text;
}

std::string at(std::size_t offset) { return "offset " + std::to_string(offset) + ": "; }

} // namespace

bool PrintedPage::dot(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return false;
    // Rows lie a fixed PageRowBytes (1632 / 8 = 204) apart whatever the page width, so dot (10, 2)
    // is in byte 2 * 204 + 1 = 409 under mask 80h >> 2 = 20h.
    return (rows_[static_cast<std::size_t>(y) * PageRowBytes + static_cast<std::size_t>(x >> 3)] &
            (0x80 >> (x & 7))) != 0;
}

std::span<const uint8_t> PrintedPage::row(int y) const {
    if (y < 0 || y >= height_) return {};
    return std::span(rows_).subspan(static_cast<std::size_t>(y) * PageRowBytes,
                                    (static_cast<std::size_t>(width_) + 7) / 8);
}

// Stands outside the unnamed namespace because PrintedPage names miravelt::PageBuilder as its
// friend, and this code fills the private members.
struct PageBuilder {
    PrintedPage page;
    int x = 0;
    int y = 0;
    int lineSpacing = ResetLineSpacing;
    int widest = 0;
    int lowest = 0; // one past the lowest row reached

    void reachRows(int rows) {
        lowest = std::max(lowest, rows);
        const std::size_t bytes = static_cast<std::size_t>(rows) * PageRowBytes;
        if (page.rows_.size() < bytes) page.rows_.resize(bytes, 0);
    }
    void column(uint8_t dots) {
        // Growth comes before the pointer is taken, since a resize may move the storage.
        reachRows(y + BitImageDotRows);
        uint8_t* at =
            page.rows_.data() + static_cast<std::size_t>(y) * PageRowBytes + static_cast<std::size_t>(x >> 3);
        // Dots are ORed in, so a second pass over the same line adds to the first and erases
        // nothing.
        for (int r = 0; r < BitImageDotRows; ++r, at += PageRowBytes)
            if (dots & (0x80 >> r)) *at |= static_cast<uint8_t>(0x80 >> (x & 7));
        ++x;
        widest = std::max(widest, x);
    }
    PrintedPage finish() {
        page.width_ = std::max(widest, 1);
        // Counting y as well keeps trailing line feeds as blank paper; an empty stream gives a 1
        // by 1 page with no dot.
        page.height_ = std::max({lowest, y, 1});
        page.rows_.resize(static_cast<std::size_t>(page.height_) * PageRowBytes, 0);
        return std::move(page);
    }
};

PrintedPageResult interpretPrinterStream(std::span<const uint8_t> s) {
    PageBuilder b;
    auto refuse = [](std::size_t offset, std::string what) {
        return PrintedPageResult{std::nullopt, at(offset) + what};
    };
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const uint8_t c = s[i++];
        if (c == 0x0D) {
            b.x = 0;
        } else if (c == 0x0A) {
            b.y += b.lineSpacing;
            if (b.y > PageMaxHeight) return refuse(start, "the paper runs on past 1000 inches");
        } else if (c == 0x20) {
            b.x += PicaDots;
            if (b.x > PageMaxWidth) return refuse(start, "the line runs past 13.6 inches");
            b.widest = std::max(b.widest, b.x);
        } else if (c != Esc) {
            return refuse(start, "byte " + hexByte(c) + " is not part of the ESC/P the printout uses");
        } else if (i >= s.size()) {
            return refuse(start, "ESC at the end of the stream");
        } else if (const uint8_t command = s[i++]; command == 0x40) {
            b.x = 0;
            b.lineSpacing = ResetLineSpacing;
        } else if (command == 0x41) {
            if (i >= s.size()) return refuse(start, "ESC A without its spacing");
            b.lineSpacing = s[i++];
        } else if (command == 0x4C) {
            if (s.size() - i < 2) return refuse(start, "ESC L without its column count");
            // Low byte first: 80h 02h gives 128 + 256 * 2 = 640 columns.
            const std::size_t columns = s[i] + 256u * s[i + 1];
            i += 2;
            if (s.size() - i < columns)
                return refuse(start, "ESC L announces " + std::to_string(columns) +
                                         " columns but the stream holds " + std::to_string(s.size() - i));
            // Both limits are checked before any dot is set, because column itself has none; the
            // last column allowed is 1631, in byte 203 of its row.
            if (b.x + columns > static_cast<std::size_t>(PageMaxWidth))
                return refuse(start, "the line runs past 13.6 inches");
            if (b.y + BitImageDotRows > PageMaxHeight)
                return refuse(start, "the paper runs on past 1000 inches");
            for (std::size_t k = 0; k < columns; ++k) b.column(s[i + k]);
            i += columns;
        } else {
            return refuse(start, "ESC " + hexByte(command) + " is not part of the ESC/P the printout uses");
        }
    }
    return {b.finish(), {}};
}

} // namespace miravelt
