/*
 * Keeps the picture load mode between menu visits, starting at Replace.
 */
#pragma once
#include "files/picture_format.h"

#include <cstdint>

namespace miravelt {

struct FilesState {
    uint8_t CriticalErrorFlag = 0;
    LoadMode loadMode = LoadMode::Replace;
};

} // namespace miravelt
