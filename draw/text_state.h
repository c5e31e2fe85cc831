#pragma once
// What the Text command keeps between runs of it: the text angle and the
// buffer that holds the loaded font.

#include "core/tilt_terms.h"

#include <cstdint>
#include <vector>

namespace miravelt {

inline constexpr uint32_t FontBufferParagraphs = 1504; // 24,064 bytes

struct TextState {
    TiltTerms TextAngle{};
    std::vector<uint8_t> FontBuffer; // allocated at start-up
};

} // namespace miravelt
