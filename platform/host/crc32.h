#pragma once
// The CRC-32 of PNG chunks, zip and zlib's crc32() (polynomial 0xEDB88320,
// reflected, the register inverted before and after), of the project's own so
// that the builds without zlib (WebAssembly) compute it the same way.

#include <cstdint>
#include <span>

namespace miravelt {

// The CRC-32 of `bytes` following `previous` bytes whose CRC-32 it was (0 for
// none): crc32Of(b, crc32Of(a)) is the CRC-32 of a and b together.
uint32_t crc32Of(std::span<const uint8_t> bytes, uint32_t previous = 0);

} // namespace miravelt
