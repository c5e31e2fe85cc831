#pragma once
// Where the 720 x 300 screen goes in a window, and how big the window is.
// The TIPC pixel is 9/5 as high as wide, so the screen shows at 4:3. Free of
// SDL for the tests.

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

// The whole factors for the Sharp filter's first step: as large as fits in the view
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
inline constexpr int LargestWindowScale = 10;

// The window at a whole scale: the screen n pixels wide for each of its own,
// in the 4:3 shape (n x 1.8n per pixel); scale 1 is the smallest window,
// 720 x 540, where the picture still reads.
constexpr WindowSize windowSizeForScale(int scale) {
    scale = std::clamp(scale, 1, LargestWindowScale);
    return {720 * scale, 540 * scale};
}
inline constexpr WindowSize MinimumWindowSize = windowSizeForScale(1);

// The largest whole scale whose window fits the display's usable area with
// its frame, at least 1: every picture column is then equally wide.
constexpr int largestScaleThatFits(int usableWidth, int usableHeight) {
    int scale = 1;
    while (scale < LargestWindowScale) {
        const WindowSize next = windowSizeForScale(scale + 1);
        if (next.w > usableWidth || next.h + WindowDecorationAllowance > usableHeight) break;
        ++scale;
    }
    return scale;
}

} // namespace miravelt
