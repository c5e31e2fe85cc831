#pragma once
// The BlockBuffer: transfer memory shared by block images, the zoom window's
// saved area, file input and output, and help pages. Its contents never
// outlive the command that filled it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace miravelt {

inline constexpr uint32_t BlockBufferParagraphs = 1013; // 16,208 bytes
inline constexpr std::size_t BlockBufferBytes = BlockBufferParagraphs * 16;

// One block image: three plane images of up to 150 rows of 18 words each.
inline constexpr int BlockImageMaxWords = 18;
inline constexpr int BlockImageMaxRows = 150;
inline constexpr std::size_t BlockPlaneImageBytes = BlockImageMaxWords * BlockImageMaxRows * 2; // 5,400
inline constexpr std::size_t BlockPlaneImageOffset[3] = {0, BlockPlaneImageBytes, 2 * BlockPlaneImageBytes};

struct BlockBufferState {
    std::vector<uint8_t> bytes; // allocated at start-up
    uint16_t rowWords = 0;      // words per row of the image in the buffer
};

} // namespace miravelt
