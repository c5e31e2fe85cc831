/*
 * Describes the strip's commands as key, name and handler, found by position because an entry
 * holds no index.
 */
#pragma once
#include "core/command.h"

#include <array>

namespace miravelt {

inline constexpr uint8_t FirstCommandIndex = 12;
inline constexpr uint8_t LastCommandIndex = 24;

struct CommandEntry {
    char key;
    const char* name;
    CommandHandler handler;
};

// Handler number = CommandIndex - 12.
const std::array<CommandEntry, 13>& commandTable();

} // namespace miravelt
