#pragma once
// A file of the source tree (a shipped data file, a reference image) read
// whole by a test, with the standard library alone, so that the portable
// tests can read them too.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace miravelt::test {

inline std::vector<uint8_t> readFixture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace miravelt::test
