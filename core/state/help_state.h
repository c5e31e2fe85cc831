#pragma once
#include <cstdint>

namespace miravelt {

struct HelpState {
    // The help file stays open from start-up to the end of the run; 0 when it is missing.
    uint16_t fileHandle = 0;
};

} // namespace miravelt
