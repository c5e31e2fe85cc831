#pragma once
// Regions for the fill benchmarks, one byte a pixel (0 open, 1 wall), so that
// the program's fill and the OpenCV one work on the same picture.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace fill_regions {

inline constexpr int Width = 720;
inline constexpr int Height = 300;

struct Region {
    std::vector<uint8_t> walls; // Width x Height, row by row
    int seedX = 0;
    int seedY = 0;
};

inline Region openCanvas() { return {std::vector<uint8_t>(Width * Height, 0), 100, 100}; }

// A perfect maze of corridors `corridor` pixels wide between walls one pixel
// thick, carved by a depth-first walk with a fixed random sequence: every
// open pixel is reachable from the seed, through many turns and dead ends.
inline Region maze(int corridor) {
    const int pitch = corridor + 1;
    const int columns = (Width - 1) / pitch, rows = (Height - 1) / pitch;
    Region region{std::vector<uint8_t>(Width * Height, 1), 1, 1};
    auto open = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) region.walls[static_cast<std::size_t>(y * Width + x)] = 0;
    };
    std::vector<uint8_t> visited(static_cast<std::size_t>(columns * rows), 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    visited[0] = 1;
    open(1, 1, corridor, corridor);
    uint32_t random = 12345;
    constexpr std::array<std::pair<int, int>, 4> Steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        std::array<int, 4> choices{};
        int count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + Steps[static_cast<std::size_t>(d)].first,
                      ny = cy + Steps[static_cast<std::size_t>(d)].second;
            if (nx >= 0 && ny >= 0 && nx < columns && ny < rows &&
                !visited[static_cast<std::size_t>(ny * columns + nx)])
                choices[static_cast<std::size_t>(count++)] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        random = random * 1103515245u + 12345u;
        const auto [dx, dy] =
            Steps[static_cast<std::size_t>(choices[static_cast<std::size_t>((random >> 16) % count)])];
        const int nx = cx + dx, ny = cy + dy;
        visited[static_cast<std::size_t>(ny * columns + nx)] = 1;
        // The cell and the wall between it and the last one.
        open(1 + std::min(cx, nx) * pitch, 1 + std::min(cy, ny) * pitch, dx ? pitch + corridor : corridor,
             dy ? pitch + corridor : corridor);
        stack.push_back({nx, ny});
    }
    return region;
}

} // namespace fill_regions
