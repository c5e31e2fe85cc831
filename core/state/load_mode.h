#pragma once
#include <cstdint>

namespace miravelt {

// How a loaded picture meets the one on the screen.
enum class LoadMode : uint8_t {
    Replace, // the planes cleared, then the words ORed in: the picture as stored
    Overlay, // ORed into the screen: colour numbers combine bit by bit
    Invert,  // XORed into the screen
};

} // namespace miravelt
