#include "hosts/window/window_host.h"

#include "app/program.h"
#include "hosts/common/app_icon.h"
#include "hosts/common/view_geometry.h"
#include "hosts/window/message_box.h"
#include "hosts/window/window_input.h"
#include "hosts/window/x_connection.h"
#include "platform/host/signal_watcher.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

namespace miravelt {

namespace {

// The window's icon: large enough for any window manager's use of it.
constexpr int WindowIconSize = 64;

void reportNoWindow(const VideoSession& video, const std::string& reason) {
    reportFailedStart(noWindowMessage(video.displayName(), reason));
}

struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowCloser>;

// Made hidden, and shown once what draws into it exists, so that it is
// mapped once, at its size.
WindowPtr openWindow(const WindowHostOptions& options) {
    int scale = options.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, 1366, 768};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = largestScaleThatFits(usable.w, usable.h);
    }
    const WindowSize size = windowSizeForScale(scale);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | Presenter::windowFlags(options.presenter);
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.w, size.h, flags));
    if (!window) return window;
    SDL_SetWindowMinimumSize(window.get(), MinimumWindowSize.w, MinimumWindowSize.h);
    AppIconImage icon = appIcon(WindowIconSize);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.pixels.data(), icon.size, icon.size, 32, icon.size * static_cast<int>(sizeof(uint32_t)),
            SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window.get(), surface);
        SDL_FreeSurface(surface);
    }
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

// While the window runs, the title also says where each printout went; the
// notices go on to where they went before (standard error).
struct PrinterNoticeHook {
    PrinterPort& port;
    PrinterReport before;
    PrinterNoticeHook(PrinterPort& p, WindowInput& input) : port(p), before(p.report()) {
        port.setReport([this, &input](const PrinterNotice& notice) {
            before(notice);
            if (!notice.summary.empty()) input.showNotice(notice.summary);
        });
    }
    ~PrinterNoticeHook() { port.setReport(before); }
    PrinterNoticeHook(const PrinterNoticeHook&) = delete;
    PrinterNoticeHook& operator=(const PrinterNoticeHook&) = delete;
};

// While the window runs, a host serial line that brought bytes pushes a wake
// event; the handler is gone before the event queue is.
struct SerialWakeHandler {
    HostSerialLines* lines;
    SerialWakeHandler(HostSerialLines* l, uint32_t wakeEvent) : lines(l) {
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

// The run is to end, from a signal's thread: the wait for input is woken.
void endRun(Machine& machine, uint32_t wakeEvent) {
    machine.requestShutdown();
    SDL_Event wake{};
    wake.type = wakeEvent;
    SDL_PushEvent(&wake);
}

} // namespace

int runWindowHost(VideoSession& video, Machine& machine, const WindowHostOptions& options) {
    WindowPtr window = openWindow(options);
    if (!window) {
        reportNoWindow(video, SDL_GetError());
        return NoDisplayStatus;
    }
    std::string error;
    std::unique_ptr<Presenter> presenter =
        Presenter::create(options.presenter, window.get(), options.filter, error);
    if (!presenter) {
        reportNoWindow(video, error);
        return NoDisplayStatus;
    }
    const uint32_t wakeEvent = registerWakeEvent();
    // Called from inside Xlib, where nothing may talk to the server again
    // (SDL_PushEvent would): the wait for input ends by itself.
    std::unique_ptr<XConnection> connection = XConnection::attach(window.get(), [&machine] {
        std::fputs("miravelt: the connection to the display was lost; the picture is kept\n", stderr);
        machine.requestShutdown();
    });
    SDL_ShowWindow(window.get());
    SDL_StartTextInput();

    WindowInput input(window.get(), *presenter, options, wakeEvent, connection.get());
    int status = 0;
    {
        // Runs on its own thread: ends the run at once and wakes the wait.
        SignalWatcher signals([&machine, wakeEvent] { endRun(machine, wakeEvent); });
        // Bytes on a host serial line wake the wait as events do.
        SerialWakeHandler serialWake(machine.serialLines(), wakeEvent);
        HostAttachment attached(machine, input);
        PrinterNoticeHook printerNotices(machine.printer, input);
        status = runProgram(machine, options.start);
    }
    if (connection && connection->lost()) {
        // Xlib would fail on every call from here on, and may call back into
        // the connection: leave all of it to the end of the process.
        video.abandon();
        (void)presenter.release();
        (void)window.release();
        (void)connection.release();
        return status;
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_StopTextInput();
    return status;
}

} // namespace miravelt
