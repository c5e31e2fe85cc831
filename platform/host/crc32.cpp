/*
 * Takes eight bytes a step through tables built at compile time, then the last 0 to 7 one by one.
 */
#include "platform/host/crc32.h"

#include <array>

namespace miravelt {

namespace {

// Slicing by eight: Tables[k][b] is the register's change for byte b followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> Tables = [] {
    std::array<std::array<uint32_t, 256>, 8> tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    // An entry is the one of the table before, run through one more zero byte.
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    return tables;
}();

} // namespace

uint32_t crc32Of(std::span<const uint8_t> bytes, uint32_t previous) {
    // Takes back the inversion of the earlier result, so that the register goes on from there; an
    // empty span returns previous unchanged.
    uint32_t crc = ~previous;
    const uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, at += 8) {
        const uint32_t low =
            crc ^ (uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24);
        // at[0] has seven bytes after it and so uses Tables[7], at[7] has none and uses Tables[0];
        // the register is already mixed into low.
        crc = Tables[7][low & 0xFF] ^ Tables[6][(low >> 8) & 0xFF] ^ Tables[5][(low >> 16) & 0xFF] ^
              Tables[4][low >> 24] ^ Tables[3][at[4]] ^ Tables[2][at[5]] ^ Tables[1][at[6]] ^
              Tables[0][at[7]];
    }
    for (; left > 0; --left, ++at) crc = Tables[0][(crc ^ *at) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace miravelt
