#pragma once
// Printer streams for the tests of the printed page: ESC L bit images, joined
// with +.

#include <cstdint>
#include <vector>

namespace miravelt::test {

using PrinterBytes = std::vector<uint8_t>;

inline PrinterBytes operator+(PrinterBytes a, const PrinterBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ESC L n1 n2 and its columns, one byte a column of eight dots.
inline PrinterBytes bitImage(const PrinterBytes& columns) {
    return PrinterBytes{0x1B, 0x4C, static_cast<uint8_t>(columns.size() % 256),
                        static_cast<uint8_t>(columns.size() / 256)} +
           columns;
}

} // namespace miravelt::test
