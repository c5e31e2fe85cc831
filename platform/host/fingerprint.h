#pragma once
// A 64-bit fingerprint of some bytes, to tell cheaply whether they changed:
// eight lanes of multiply and shift, eight bytes a step each (some 10 µs for
// the display and marks files together). Not a checksum for the disk: two
// contents share a fingerprint only by a rare chance.

#include <cstdint>
#include <cstring>
#include <span>

namespace miravelt {

class Fingerprint {
  public:
    Fingerprint& add(std::span<const uint8_t> bytes) {
        const uint8_t* at = bytes.data();
        std::size_t left = bytes.size();
        for (; left >= 64; at += 64, left -= 64)
            for (int lane = 0; lane < 8; ++lane) mix(lanes_[lane], wordAt(at + 8 * lane));
        for (; left >= 8; at += 8, left -= 8) mix(lanes_[0], wordAt(at));
        uint64_t tail = 0;
        if (left > 0) std::memcpy(&tail, at, left); // an empty span may have no address at all
        mix(lanes_[1], tail ^ (uint64_t{bytes.size()} << 8));
        return *this;
    }

    uint64_t value() const {
        uint64_t all = 0;
        for (uint64_t lane : lanes_) mix(all, lane);
        return all;
    }

  private:
    static uint64_t wordAt(const uint8_t* at) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        return word;
    }
    static void mix(uint64_t& lane, uint64_t word) {
        lane = (lane ^ word) * 0x9E3779B97F4A7C15ull;
        lane ^= lane >> 29;
    }

    uint64_t lanes_[8] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                          0x082EFA98EC4E6C89ull, 0x452821E638D01377ull, 0xBE5466CF34E90C6Cull,
                          0xC0AC29B7C97C50DDull, 0x3F84D5B5B5470917ull};
};

} // namespace miravelt
