#pragma once
// Checks every pixel of the Canvas against a list of expected ones.

#include "display/pixel.h"
#include "platform/display_memory.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace miravelt::test {

using PixelMap = std::map<std::pair<int, int>, uint8_t>; // (x, y) to colour

inline PixelMap pixelsOf(const std::vector<std::pair<int, int>>& points, uint8_t color) {
    PixelMap m;
    for (const auto& p : points) m[p] = color;
    return m;
}

// The listed pixels have their colours, every other pixel of the Canvas (down
// to lastRow) the background.
inline ::testing::AssertionResult canvasIs(const DisplayMemory& display, const PixelMap& expected,
                                           uint8_t background = 0, int lastRow = CanvasHeight - 1) {
    std::ostringstream wrong;
    int count = 0;
    for (int y = 0; y <= lastRow; ++y) {
        for (int x = 0; x < CanvasWidth; ++x) {
            const auto it = expected.find({x, y});
            const uint8_t want = it == expected.end() ? background : it->second;
            const uint8_t got = pixelColor(display, x, y);
            if (got == want) continue;
            if (count++ < 12) wrong << " (" << x << "," << y << ")=" << int(got) << " not " << int(want);
        }
    }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ:" << wrong.str();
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
