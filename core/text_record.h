#pragma once
// A text with its attribute, written through the attribute latch.

#include <cstdint>
#include <string_view>

namespace miravelt {

struct Context;

// Text attributes in use.
namespace attr {
inline constexpr uint8_t Normal = 0x0F;
inline constexpr uint8_t MenuItem = 0x0D;
inline constexpr uint8_t Highlight = 0x1D;
inline constexpr uint8_t Prompt = 0x0C;
inline constexpr uint8_t Message = 0x0E;
inline constexpr uint8_t StatusMark = 0x1C;
constexpr uint8_t swatch(uint8_t color) { return static_cast<uint8_t>(0x08 + color); }
} // namespace attr

inline constexpr uint8_t SolidBlock = 0xDB;

struct TextRecord {
    uint8_t attribute;
    std::string_view text;
};

// Stores the record's characters from a text cell on, then sets the latch back to normal.
void writeTextRecord(Context& ctx, const TextRecord& record, int cell);
// Stores characters under the given attribute, leaving it in the latch.
void writeText(Context& ctx, int cell, uint8_t attribute, std::string_view text);

} // namespace miravelt
