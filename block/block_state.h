#pragma once
#include <cstdint>
#include <vector>

namespace miravelt {

inline constexpr uint32_t BlockBufferParagraphs = 1013; // 16,208 bytes

struct BlockState {
    std::vector<uint8_t> BlockBuffer; // allocated at start-up
};

} // namespace miravelt
