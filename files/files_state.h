#pragma once
#include <cstdint>

namespace miravelt {

struct FilesState {
    uint8_t CriticalErrorFlag = 0;
};

} // namespace miravelt
