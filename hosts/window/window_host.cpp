#include "hosts/window/window_host.h"

#include "core/program.h"
#include "hosts/window/screen_view.h"
#include "hosts/window/view_geometry.h"
#include "hosts/window/window_input.h"
#include "platform/signal_watcher.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

namespace miravelt {

namespace {

void reportNoWindow(const VideoSession& video, const std::string& reason) {
    std::fprintf(stderr, "miravelt: %s", noWindowMessage(video.displayName(), reason).c_str());
}

struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowCloser>;

WindowPtr openWindow(const std::string& title, bool fullScreen) {
    SDL_Rect usable{0, 0, 1366, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const WindowSize size = defaultWindowSize(usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                      size.h, flags));
    if (window) SDL_SetWindowMinimumSize(window.get(), ScreenWidth / 2, ScreenWidth * 3 / 8);
    return window;
}

// The machine must not keep a host that is gone, however the program ends.
struct HostAttachment {
    Machine& machine;
    HostAttachment(Machine& m, InputHost& host) : machine(m) { machine.attachHost(&host); }
    ~HostAttachment() { machine.attachHost(nullptr); }
    HostAttachment(const HostAttachment&) = delete;
    HostAttachment& operator=(const HostAttachment&) = delete;
};

// While the window runs, a host serial line that brought bytes pushes a wake
// event; the handler is gone before the event queue is.
struct SerialWakeHandler {
    SerialLines* lines;
    SerialWakeHandler(SerialLines* l, uint32_t wakeEvent) : lines(l) {
        if (!lines) return;
        lines->setWakeHandler([wakeEvent] {
            SDL_Event wake{};
            wake.type = wakeEvent;
            wake.user.code = SerialWakeCode;
            SDL_PushEvent(&wake);
        });
    }
    ~SerialWakeHandler() {
        if (lines) lines->setWakeHandler({});
    }
    SerialWakeHandler(const SerialWakeHandler&) = delete;
    SerialWakeHandler& operator=(const SerialWakeHandler&) = delete;
};

uint32_t registerWakeEvent() {
    const Uint32 type = SDL_RegisterEvents(1);
    return type == static_cast<Uint32>(-1) ? static_cast<uint32_t>(SDL_USEREVENT) : type;
}

} // namespace

int runWindowHost(const VideoSession& video, Machine& machine, const WindowHostOptions& options) {
    WindowPtr window = openWindow(options.title, options.fullScreen);
    if (!window) {
        reportNoWindow(video, SDL_GetError());
        return NoDisplayStatus;
    }
    std::string error;
    std::unique_ptr<ScreenView> view = ScreenView::create(window.get(), error);
    if (!view) {
        reportNoWindow(video, error);
        return NoDisplayStatus;
    }
    SDL_StartTextInput();

    const uint32_t wakeEvent = registerWakeEvent();
    WindowInput input(window.get(), *view, options, wakeEvent);
    int status = 0;
    {
        // Runs on its own thread: ends the run at once and wakes the wait.
        SignalWatcher signals([&machine, wakeEvent] {
            machine.requestShutdown();
            SDL_Event wake{};
            wake.type = wakeEvent;
            SDL_PushEvent(&wake);
        });
        // Bytes on a host serial line wake the wait as events do.
        SerialWakeHandler serialWake(machine.serialLines(), wakeEvent);
        HostAttachment attached(machine, input);
        status = runProgram(machine, options.start);
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_StopTextInput();
    return status;
}

} // namespace miravelt
