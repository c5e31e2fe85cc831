#pragma once
// How the window starts, as the command line sets it. Free of SDL, so that
// the command line can fill it in.

#include "app/program.h"
#include "platform/video/screen_scaler.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace miravelt {

inline constexpr const char* ProgramTitle = "MIRAVELT";

// How the screen gets into the window (hosts/window/presenter.h).
enum class PresenterKind : uint8_t { Surface, Gl };

struct WindowHostOptions {
    std::filesystem::path screenshotFolder = ".";
    // The window's title: the program's name, and the picture's when one is open.
    std::string title = ProgramTitle;
    bool fullScreen = false;
    // The window's size as a whole scale of the screen (windowSizeForScale);
    // 0 takes the largest that fits the display.
    int scale = 0;
    ScreenFilter filter = ScreenFilter::Nearest;
    PresenterKind presenter = PresenterKind::Surface;
    // The mouse and undo the command line asks for, and the picture's history.
    ProgramStart start{};
};

// "NAME - MIRAVELT" for a picture's name, the program's name alone without one.
inline std::string windowTitle(const std::string& pictureName) {
    return pictureName.empty() ? std::string(ProgramTitle) : pictureName + " - " + ProgramTitle;
}

} // namespace miravelt
