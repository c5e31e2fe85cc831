#pragma once
// What a file reader gives back.

#include <cstdint>

namespace miravelt {

enum class FileRead : uint8_t {
    Done,
    NotOpened, // no such file, or it cannot be opened: nothing changed, nothing to say
    Refused,   // the file breaks its layout (or could not be read): nothing changed
};

} // namespace miravelt
