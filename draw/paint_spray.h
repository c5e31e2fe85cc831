#pragma once
// Spraying: a fixed scatter of dots in the current colour, by exclusive-or.

#include <array>
#include <bit>
#include <cstdint>

namespace miravelt {

struct Context;

// 20 rows of 32 pixels, two words a row, bit 15 of the first word leftmost.
inline constexpr std::array<std::array<uint16_t, 2>, 20> SprayMask = {{
    {0x4021, 0x0000}, {0x0400, 0x0400}, {0x0000, 0x0020}, {0x8004, 0x1000}, {0x1040, 0x0080},
    {0x0000, 0x0001}, {0x0101, 0x0800}, {0x0000, 0x4008}, {0x8004, 0x0080}, {0x0840, 0x1000},
    {0x0000, 0x8000}, {0x0000, 0x0101}, {0x2000, 0x8010}, {0x0080, 0x0000}, {0x0000, 0x0200},
    {0x0002, 0x0000}, {0x0400, 0x0000}, {0x0000, 0x0008}, {0x0010, 0x0000}, {0x0000, 0x4400},
}};

constexpr int sprayDotCount() {
    int dots = 0;
    for (const auto& row : SprayMask) dots += std::popcount(row[0]) + std::popcount(row[1]);
    return dots;
}
static_assert(sprayDotCount() == 38);

// XORs the mask, its first pixel on the top-left pixel of the BlockRect and
// cut to the block, into the planes of the current colour's bits.
void sprayBlock(Context& ctx);

} // namespace miravelt
