#pragma once
// The block file: one block of the picture with where its corners were.
//
//   offset   size  field
//   0        2     dx: signed, the cursor x minus the anchor x, -272 to 272
//   2        2     dy: signed, the anchor y minus the cursor y, -149 to 149
//   4        2     W: words per image row, 1 to 18
//   6        2     P: bytes per plane image, H x W x 2 with H = |dy| + 1
//   8        P     blue plane image
//   8 + P    P     red plane image
//   8 + 2P   P     green plane image
//
// Numbers are stored low byte first; the file is 8 + 3P bytes, bytes after
// it are never read. The block is |dx| + 1 pixels wide and H rows high. A
// plane image is H rows of W words from the top, as in the BlockBuffer: bit
// 15 of a row's first word is the block's leftmost pixel and every bit
// beyond its right edge is 0. W is the number of plane words the block
// touched where it was captured, so it can be one more than the width needs;
// a reader takes it from the header. The signs of dx and dy tell on which
// side of the anchor the cursor was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace miravelt {

inline constexpr std::size_t BlockFileHeaderBytes = 8;
inline constexpr int BlockFileMaxDx = 272;
inline constexpr int BlockFileMaxDy = 149;
inline constexpr int BlockFileMaxWords = 18;
inline constexpr std::size_t BlockFileMaxPlaneBytes = 5400;
inline constexpr std::size_t BlockFileMaxBytes = BlockFileHeaderBytes + 3 * BlockFileMaxPlaneBytes; // 16,208

struct BlockFileHeader {
    int16_t dx = 0;
    int16_t dy = 0;
    uint16_t words = 0;      // W
    uint16_t planeBytes = 0; // P

    int widthPixels() const { return (dx < 0 ? -dx : dx) + 1; }
    int heightRows() const { return (dy < 0 ? -dy : dy) + 1; }
};

// The header of a block of these corners and W.
BlockFileHeader blockFileHeader(int dx, int dy, int words);
void storeBlockFileHeader(const BlockFileHeader& header, std::span<uint8_t, BlockFileHeaderBytes> at);
BlockFileHeader loadBlockFileHeader(std::span<const uint8_t, BlockFileHeaderBytes> at);

enum class BlockFileCheck : uint8_t {
    Complete,
    Short,         // shorter than the header, or than 8 + 3P
    BadCorners,    // |dx| over 272 or |dy| over 149
    BadWords,      // W outside 1 to 18 or too few for the width
    BadPlaneBytes, // P unequal to H x W x 2
    BitsPastEdge,  // a bit set beyond the block's right edge
};

// Checks a whole file (or its first BlockFileMaxBytes, which hold every valid file).
BlockFileCheck checkBlockFile(std::span<const uint8_t> file);

// The colour (bit 0 blue, 1 red, 2 green) of pixel x of row y, from the top
// left, of a file that checkBlockFile found Complete.
uint8_t blockFilePixel(std::span<const uint8_t> file, int x, int y);

// The whole file of a block with this header whose pixel x of row y has the
// colour colors[y * width + x]; nothing when the header is not valid or the
// colours are too few.
std::optional<std::vector<uint8_t>> blockFileBytes(const BlockFileHeader& header,
                                                   std::span<const uint8_t> colors);

} // namespace miravelt
