#pragma once
// What the Text command keeps between runs of it: the text angle, the buffer
// that holds the loaded font, and the text last typed.

#include "core/tilt_terms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace miravelt {

inline constexpr uint32_t FontBufferParagraphs = 1504; // 24,064 bytes: 94 slots of 256
inline constexpr std::size_t MaxTextLength = 70;

struct TextState {
    TiltTerms angle{};
    std::vector<uint8_t> fontBuffer; // allocated at start-up
    bool fontLoaded = false;
    // Up to 70 characters from 20h to 7Eh; a space has no glyph and only advances.
    std::string string;
    // The strip had to be shown for the Confirm menu and is hidden again after it.
    bool stripShownForConfirm = false;
};

} // namespace miravelt
