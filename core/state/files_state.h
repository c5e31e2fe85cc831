#pragma once
// What the File command keeps for the whole run.

#include "core/state/load_mode.h"

#include <array>
#include <cstdint>
#include <string>

namespace miravelt {

enum class FileKind : uint8_t { Picture, Block, Pattern };

struct FilesState {
    LoadMode loadMode = LoadMode::Replace;
    // Of each kind the name last loaded or entered, with its extension.
    std::array<std::string, 3> lastNames = {"PICTURE.PIC", "BLOCK.BLK", "PATTERN.PAT"};
    std::string& lastName(FileKind kind) { return lastNames[static_cast<std::size_t>(kind)]; }
};

} // namespace miravelt
