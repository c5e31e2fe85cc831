#include "hosts/window/video_session.h"

#include "hosts/window/presenter.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace miravelt {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The drivers to try and the display in words. Only what the environment
// names is tried: SDL's own order would also try Wayland without a Wayland
// display (whose library then complains about XDG_RUNTIME_DIR) and at last
// drivers that show nothing. SDL_VIDEODRIVER, when set, is the user's choice.
struct DriverChoice {
    std::string drivers; // empty: SDL_VIDEODRIVER chooses
    std::string displayName;
};

DriverChoice chooseDrivers() {
    if (const std::string forced = environment("SDL_VIDEODRIVER"); !forced.empty())
        return {"", "video driver " + forced};
    const std::string x11 = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
    std::vector<std::string> names;
    DriverChoice choice;
    if (!x11.empty()) choice.drivers = "x11", names.push_back("X display " + x11);
    if (!wayland.empty()) {
        choice.drivers += choice.drivers.empty() ? "wayland" : ",wayland";
        names.push_back("Wayland display " + wayland);
    }
    for (const std::string& name : names)
        choice.displayName += (choice.displayName.empty() ? "" : " or ") + name;
    return choice;
}

} // namespace

std::string noWindowMessage(const std::string& displayName, const std::string& reason) {
    return "cannot open a window on the " + displayName + " (" + reason +
           ").\nWithout a display, run it headless: miravelt --headless --script FILE\n";
}

std::unique_ptr<VideoSession> VideoSession::start(PresenterKind presenter, std::string& error) {
    const DriverChoice choice = chooseDrivers();
    if (choice.displayName.empty()) {
        error = "cannot open a window: no display is set (DISPLAY and WAYLAND_DISPLAY are empty).\n"
                "Without a display, run it headless: miravelt --headless --script FILE\n";
        return nullptr;
    }
    if (!choice.drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
    // The program ends on SIGTERM and SIGHUP through its own handlers, and
    // Ctrl-C in the window is just a key.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // An editor left open should let the screen saver and the compositor work.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Presenter::setHints(presenter);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = noWindowMessage(choice.displayName, SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<VideoSession>(new VideoSession(choice.displayName));
}

VideoSession::~VideoSession() {
    if (!abandoned_) SDL_Quit();
}

} // namespace miravelt
