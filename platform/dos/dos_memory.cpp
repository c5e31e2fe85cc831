/*
 * Hands out zero-filled blocks against a paragraph count that only goes down; releasing a block
 * returns nothing to it.
 */
#include "platform/dos/dos_memory.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> DosMemory::allocate(uint32_t paragraphs) {
    if (paragraphs > freeParagraphs_) return std::nullopt;
    freeParagraphs_ -= paragraphs;
    return std::vector<uint8_t>(static_cast<std::size_t>(paragraphs) * ParagraphBytes, 0);
}

} // namespace miravelt
