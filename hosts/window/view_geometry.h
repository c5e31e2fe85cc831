#pragma once
// Where the 720 x 300 screen goes in a window and how it is scaled there.
// The TIPC pixel is 9/5 as high as wide, so the screen shows at 4:3; it is
// scaled by whole factors first and only the remaining fraction is smoothed,
// which keeps every row and column equally thick. Free of SDL for the tests.

#include <algorithm>

namespace miravelt {

inline constexpr int ShownWidthRatio = 4;
inline constexpr int ShownHeightRatio = 3;

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ViewRect&) const = default;
};

// The largest 4:3 rectangle inside an output of the given size, centred; the
// rest is the black border.
constexpr ViewRect letterbox(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    int w = outputWidth;
    int h = outputWidth * ShownHeightRatio / ShownWidthRatio;
    if (h > outputHeight) {
        h = outputHeight;
        w = outputHeight * ShownWidthRatio / ShownHeightRatio;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

struct Prescale {
    int x = 1;
    int y = 1;
    bool operator==(const Prescale&) const = default;
};

// The whole factors for the sharp first step: as large as fits in the view
// (at least 1), and no larger than the renderer's biggest texture allows.
constexpr Prescale prescaleFor(ViewRect view, int screenWidth, int screenHeight, int maxTextureWidth,
                               int maxTextureHeight) {
    auto factor = [](int shown, int screen, int maxTexture) {
        int f = std::max(1, shown / screen);
        if (maxTexture > 0) f = std::min(f, std::max(1, maxTexture / screen));
        return f;
    };
    return {factor(view.w, screenWidth, maxTextureWidth), factor(view.h, screenHeight, maxTextureHeight)};
}

} // namespace miravelt

namespace miravelt {

struct WindowSize {
    int w = 0;
    int h = 0;
    bool operator==(const WindowSize&) const = default;
};

// Room the window manager's title bar and frame take, which the usable area
// of a display does not leave out.
inline constexpr int WindowDecorationAllowance = 40;

// The first 4:3 size that fits the display's usable area with its frame; a
// 1366 x 768 display takes 960 x 720.
constexpr WindowSize defaultWindowSize(int usableWidth, int usableHeight) {
    constexpr WindowSize sizes[] = {{960, 720}, {800, 600}, {720, 540}};
    for (WindowSize s : sizes)
        if (s.w <= usableWidth && s.h + WindowDecorationAllowance <= usableHeight) return s;
    return {640, 480};
}

} // namespace miravelt
