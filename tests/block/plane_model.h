#pragma once
// A copy of the three plane windows in which a test builds the picture it
// expects, pixel by pixel, to compare with display memory byte for byte.

#include "platform/display_memory.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace miravelt::test {

struct PlaneModel {
    std::array<std::vector<uint8_t>, 3> planes;

    static PlaneModel of(const DisplayMemory& display) {
        PlaneModel m;
        for (int p = 0; p < 3; ++p) {
            auto bytes = display.planeBytes(static_cast<Plane>(p));
            m.planes[static_cast<std::size_t>(p)].assign(bytes.begin(), bytes.end());
        }
        return m;
    }

    // The byte and bit of a pixel: the high byte of a little-endian word holds its left half.
    static std::size_t byteOf(int x, int y) {
        return static_cast<std::size_t>(y * RowBytes + 2 * (x / 16) + (x % 16 < 8 ? 1 : 0));
    }
    static uint8_t bitOf(int x) { return static_cast<uint8_t>(0x80u >> (x % 8)); }

    uint8_t color(int x, int y) const {
        uint8_t c = 0;
        for (int p = 0; p < 3; ++p)
            if (planes[static_cast<std::size_t>(p)][byteOf(x, y)] & bitOf(x))
                c |= static_cast<uint8_t>(1 << p);
        return c;
    }
    void setColor(int x, int y, uint8_t c) {
        for (int p = 0; p < 3; ++p) {
            uint8_t& b = planes[static_cast<std::size_t>(p)][byteOf(x, y)];
            b = (c & (1 << p)) ? static_cast<uint8_t>(b | bitOf(x)) : static_cast<uint8_t>(b & ~bitOf(x));
        }
    }
    void invert(int x, int y) { setColor(x, y, static_cast<uint8_t>(7 - color(x, y))); }
    void fill(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) setColor(x, y, c);
    }
};

// Empty when the display holds exactly the model (the first bytesPerPlane of
// each window); otherwise where the first difference lies.
inline std::string firstDifference(const PlaneModel& expected, const DisplayMemory& display,
                                   std::size_t bytesPerPlane = PlaneWindowBytes) {
    for (int p = 0; p < 3; ++p) {
        auto bytes = display.planeBytes(static_cast<Plane>(p));
        const auto& want = expected.planes[static_cast<std::size_t>(p)];
        for (std::size_t i = 0; i < bytes.size() && i < bytesPerPlane; ++i) {
            if (bytes[i] == want[i]) continue;
            std::ostringstream s;
            s << "plane " << p << " byte " << i;
            if (i < static_cast<std::size_t>(CanvasBytes)) {
                const int y = static_cast<int>(i) / RowBytes, inRow = static_cast<int>(i) % RowBytes;
                const int x0 = 16 * (inRow / 2) + (inRow % 2 == 1 ? 0 : 8);
                const uint8_t diff = static_cast<uint8_t>(bytes[i] ^ want[i]);
                for (int k = 0; k < 8; ++k)
                    if (diff & (0x80u >> k)) {
                        s << " (pixel " << x0 + k << "," << y << ")";
                        break;
                    }
            } else {
                s << " (beyond the Canvas)";
            }
            return s.str();
        }
    }
    return {};
}

} // namespace miravelt::test
