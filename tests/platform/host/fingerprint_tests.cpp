// The fingerprint that tells a run which left its display and marks files as
// it found them: any one bit changed, anywhere (the vector steps, the word
// steps, the last bytes), or a length changed, gives another.

#include "platform/host/fingerprint.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace miravelt {
namespace {

TEST(Fingerprint, EveryBitAndEveryLengthCounts) {
    std::vector<uint8_t> bytes(77);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    const uint64_t original = Fingerprint().add(bytes).value();
    std::set<uint64_t> seen = {original};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            bytes[i] ^= static_cast<uint8_t>(1 << bit);
            seen.insert(Fingerprint().add(bytes).value());
            bytes[i] ^= static_cast<uint8_t>(1 << bit);
        }
    EXPECT_EQ(seen.size(), 1 + bytes.size() * 8) << "each changed bit a fingerprint of its own";
    EXPECT_EQ(Fingerprint().add(bytes).value(), original) << "the same bytes, the same fingerprint";
    std::set<uint64_t> lengths;
    for (std::size_t n = 0; n <= 40; ++n)
        lengths.insert(Fingerprint().add(std::vector<uint8_t>(n, 0)).value());
    EXPECT_EQ(lengths.size(), 41u) << "zeros of each length apart";
    const std::vector<uint8_t> a = {1, 2, 3}, b = {4, 5};
    EXPECT_NE(Fingerprint().add(a).add(b).value(), Fingerprint().add(b).add(a).value()) << "order counts";
}

} // namespace
} // namespace miravelt
