#pragma once
// The one model of the picture that tests build their expectations in: a
// copy of the three plane windows set pixel by pixel, compared with display
// memory byte for byte or pixel by pixel.

#include "display/pixel.h"
#include "platform/video/display_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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
    // Every Canvas pixel in one colour, everything beyond the Canvas rows zero.
    static PlaneModel blank(uint8_t background = 0) {
        PlaneModel m;
        for (auto& plane : m.planes) plane.assign(PlaneWindowBytes, 0);
        if (background != 0) m.fill(0, 0, CanvasWidth - 1, CanvasHeight - 1, background);
        return m;
    }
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

using PixelMap = std::map<std::pair<int, int>, uint8_t>; // (x, y) to colour

inline PixelMap pixelsOf(const std::vector<std::pair<int, int>>& points, uint8_t color) {
    PixelMap m;
    for (const auto& p : points) m[p] = color;
    return m;
}

// Every pixel of the Canvas (down to lastRow) as in the model.
inline ::testing::AssertionResult canvasMatches(const DisplayMemory& display, const PlaneModel& expected,
                                                int lastRow = CanvasHeight - 1) {
    std::ostringstream wrong;
    int count = 0;
    for (int y = 0; y <= lastRow; ++y) {
        for (int x = 0; x < CanvasWidth; ++x) {
            const uint8_t want = expected.color(x, y);
            const uint8_t got = pixelColor(display, x, y);
            if (got == want) continue;
            if (count++ < 12) wrong << " (" << x << "," << y << ")=" << int(got) << " not " << int(want);
        }
    }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ:" << wrong.str();
}

// The listed pixels have their colours, every other pixel of the Canvas (down
// to lastRow) the background.
inline ::testing::AssertionResult canvasIs(const DisplayMemory& display, const PixelMap& expected,
                                           uint8_t background = 0, int lastRow = CanvasHeight - 1) {
    PlaneModel model = PlaneModel::blank(background);
    for (const auto& [at, color] : expected) model.setColor(at.first, at.second, color);
    return canvasMatches(display, model, lastRow);
}

// Nothing beyond the Canvas rows (the strip save area and the rest of each window) was written.
inline bool beyondCanvasIsBlank(const DisplayMemory& display) {
    for (Plane p : AllPlanes) {
        const auto bytes = display.planeBytes(p);
        for (std::size_t i = CanvasBytes; i < bytes.size(); ++i)
            if (bytes[i] != 0) return false;
    }
    return true;
}

// The Canvas rows of the three planes, without the strip save area.
inline std::vector<uint8_t> canvasBytes(const DisplayMemory& display) {
    std::vector<uint8_t> bytes;
    for (Plane p : AllPlanes) {
        const auto plane = display.planeBytes(p);
        bytes.insert(bytes.end(), plane.begin(), plane.begin() + CanvasBytes);
    }
    return bytes;
}

} // namespace miravelt::test
