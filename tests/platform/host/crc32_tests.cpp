#include "platform/host/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

namespace miravelt {
namespace {

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(crc32Of({}), 0u);
    EXPECT_EQ(crc32Of(bytesOf("123456789")), 0xCBF43926u);
    // A PNG's IEND chunk: its type alone.
    EXPECT_EQ(crc32Of(bytesOf("IEND")), 0xAE426082u);
}

// Files that zlib's crc32 checked (history files of earlier runs) check the
// same: every length around the eight-byte steps, and any split into two calls.
TEST(Crc32, AgreesWithZlibAtEveryLengthAndSplit) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(70'000);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    for (std::size_t length :
         {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{15}, std::size_t{16},
          std::size_t{17}, std::size_t{63}, std::size_t{1000}, bytes.size()}) {
        SCOPED_TRACE(length);
        const std::span<const uint8_t> whole(bytes.data(), length);
        const auto zlib = static_cast<uint32_t>(crc32(0L, whole.data(), static_cast<uInt>(length)));
        EXPECT_EQ(crc32Of(whole), zlib);
        for (std::size_t split : {std::size_t{0}, std::size_t{1}, length / 3, length - 1}) {
            if (split > length) continue;
            EXPECT_EQ(crc32Of(whole.subspan(split), crc32Of(whole.first(split))), zlib)
                << "split at " << split;
        }
    }
}

} // namespace
} // namespace miravelt
