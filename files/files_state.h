#pragma once
#include <cstdint>
#include <vector>

namespace miravelt {

inline constexpr uint32_t FontBufferParagraphs = 1504; // 24,064 bytes

struct FilesState {
    uint16_t HelpFileHandle = 0;
    uint8_t CriticalErrorFlag = 0;
    std::vector<uint8_t> FontBuffer; // allocated at start-up
};

} // namespace miravelt
