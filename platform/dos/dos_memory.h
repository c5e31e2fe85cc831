#pragma once
// The memory MS-DOS has free for the program, counted in 16-byte paragraphs.

#include <cstdint>
#include <optional>
#include <vector>

namespace miravelt {

inline constexpr uint32_t ParagraphBytes = 16;

class DosMemory {
  public:
    explicit DosMemory(uint32_t freeKilobytes = 640)
        : freeParagraphs_(freeKilobytes * 1024 / ParagraphBytes) {}

    // A block of the given size, zero-filled, or nothing when too little is free.
    std::optional<std::vector<uint8_t>> allocate(uint32_t paragraphs);
    uint32_t freeParagraphs() const { return freeParagraphs_; }

  private:
    uint32_t freeParagraphs_;
};

} // namespace miravelt
