#pragma once
#include <cstdint>

namespace miravelt {

enum class DumpVideo : uint8_t { Normal = 0, Reverse = 1 };

// How the Dump command prints, for the whole run.
struct DumpState {
    uint16_t leftMargin = 0; // spaces before every band, 0 to 40
    DumpVideo video = DumpVideo::Normal;
};

} // namespace miravelt
