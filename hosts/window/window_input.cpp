#include "hosts/window/window_input.h"

#include "app/picture_history.h"
#include "hosts/window/key_map.h"
#include "hosts/window/screenshot.h"
#include "platform/video/screen_scaler.h"

#include <algorithm>
#include <cstdio>

namespace miravelt {

namespace {

// Every event ends the wait at once; the time limit matters only when the
// display server has gone, where nothing can wake SDL's wait any more.
constexpr int WaitCheckMs = 1000;

constexpr bool bothCtrlAndAlt(uint16_t mods) { return (mods & KMOD_CTRL) && (mods & KMOD_ALT); }

} // namespace

WindowInput::WindowInput(SDL_Window* window, Presenter& presenter, const WindowHostOptions& options,
                         uint32_t wakeEvent, XConnection* connection)
    : window_(window), presenter_(presenter), options_(options), wakeEvent_(wakeEvent),
      connection_(connection), pointer_(window, options.title) {
    setPollStride(PollPacer::PollStride);
    if (options.fullScreen) toggleFullScreen();
}

void WindowInput::waitForInput(Machine& machine) {
    // Nothing changes the display while the program waits, so once is enough.
    showScreen(machine);
    if (deliverSerialLines(machine)) return;
    while (!machine.shutdownRequested() && machine.keyboardBuffer().empty()) {
        expireNotice();
        SDL_Event event;
        SDL_ClearError();
        const auto waitMs = static_cast<int>(notice_.msLeft(SDL_GetTicks64(), WaitCheckMs));
        if (!SDL_WaitEventTimeout(&event, waitMs)) {
            if (!*SDL_GetError()) continue; // the time ran out
            // Without the event queue no input can come any more.
            std::fprintf(stderr, "miravelt: the window's events stopped: %s\n", SDL_GetError());
            machine.requestShutdown();
            return;
        }
        bool bytesSent = handle(machine, event);
        bytesSent |= handleAllPending(machine);
        bytesSent |= deliverSerialLines(machine);
        if (redrawNeeded_) showScreen(machine);
        if (bytesSent) return;
    }
}

bool WindowInput::waitForPacketRest(Machine& machine) {
    // Only serial bytes end this wait: keys typed meanwhile wait in the buffer.
    for (;;) {
        if (machine.shutdownRequested()) return false;
        bool bytesSent = handleAllPending(machine);
        bytesSent |= deliverSerialLines(machine);
        if (redrawNeeded_) showScreen(machine);
        if (bytesSent) return true;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(packetDeadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count())) && handle(machine, event))
            return true;
    }
}

void WindowInput::pollInput(Machine& machine) {
    const uint64_t arrivals = connection_ ? connection_->arrivals() : 0;
    const PollPacer::Due due = pacer_.poll(arrivals, SDL_GetTicks64);
    if (due.pump) {
        handleAllPending(machine);
        deliverSerialLines(machine);
        expireNotice();
    }
    if (due.show) showScreen(machine);
}

void WindowInput::showNotice(const std::string& notice) {
    pointer_.setTitle(notice_.show(notice, options_.title, SDL_GetTicks64()));
}

void WindowInput::expireNotice() {
    if (notice_.expire(SDL_GetTicks64())) pointer_.setTitle(options_.title);
}

bool WindowInput::handleAllPending(Machine& machine) {
    // Told first, so that bytes arriving while the queue is read are counted anew.
    if (connection_) connection_->acknowledge();
    pacer_.pumped(connection_ ? connection_->arrivals() : 0, SDL_GetTicks64());
    bool bytesSent = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) bytesSent |= handle(machine, event);
    // The program may have taken its mouse away since the grab.
    if (pointer_.grabbed() && !mousePortAccepts(machine)) pointer_.release(machine);
    return pointer_.flush(machine) || bytesSent;
}

bool WindowInput::deliverSerialLines(Machine& machine) {
    HostSerialLines* lines = machine.serialLines();
    return lines && lines->deliver(machine.serial);
}

bool WindowInput::handle(Machine& machine, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        machine.requestShutdown();
        return false;
    case SDL_WINDOWEVENT:
        handleWindowEvent(machine, event.window);
        return false;
    case SDL_KEYDOWN:
        handleKey(machine, event.key);
        return false;
    case SDL_TEXTINPUT:
        handleText(machine, event.text);
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return handleButton(machine, event.button);
    case SDL_MOUSEMOTION:
        pointer_.move(event.motion.xrel, event.motion.yrel);
        return false;
    case SDL_RENDER_TARGETS_RESET:
        redrawNeeded_ = true;
        return false;
    case SDL_RENDER_DEVICE_RESET:
        presenter_.reset();
        redrawNeeded_ = true;
        return false;
    default:
        if (event.type == wakeEvent_ && event.user.code != SerialWakeCode) machine.requestShutdown();
        return false;
    }
}

void WindowInput::handleWindowEvent(Machine& machine, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        redrawNeeded_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        pointer_.release(machine);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        machine.requestShutdown();
        break;
    default:
        break;
    }
}

void WindowInput::handleKey(Machine& machine, const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const uint16_t mods = event.keysym.mod;
    textAlreadyGiven_ = false;
    if (key == SDLK_F11 || key == SDLK_F12) {
        if (event.repeat) return;
        if (key == SDLK_F11)
            toggleFullScreen();
        else
            saveScreenshot(machine);
        return;
    }
    // Ctrl+Alt belongs to the host, as in emulators: it lets the pointer go.
    if (bothCtrlAndAlt(mods)) {
        pointer_.release(machine);
        return;
    }
    if (const auto step = historyKeyStep(key, mods)) {
        // Asked of the program, which takes it only while it waits between commands.
        if (PictureHistory* history = options_.start.history) history->request(machine, *step);
        textAlreadyGiven_ = true;
        return;
    }
    if (auto code = tipcKeyCode(key, mods)) {
        machine.putKey(*code);
        textAlreadyGiven_ = true;
    }
}

void WindowInput::handleText(Machine& machine, const SDL_TextInputEvent& event) {
    if (textAlreadyGiven_) {
        textAlreadyGiven_ = false;
        return;
    }
    for (const char* c = event.text; *c; ++c)
        if (auto code = tipcTextCode(*c)) machine.putKey(*code);
}

bool WindowInput::handleButton(Machine& machine, const SDL_MouseButtonEvent& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (pointer_.grabbed()) return pointer_.button(machine, event.button, down);
    // The click that grabs is the host's, not the program's.
    if (down && mousePortAccepts(machine)) pointer_.grab();
    return false;
}

void WindowInput::showScreen(Machine& machine) {
    pacer_.shown(SDL_GetTicks64());
    if (displayGone()) return;
    const std::span<const ScreenRect> changed = screen_.update(machine.display.bytes());
    if (changed.empty() && !redrawNeeded_) return;
    presenter_.present(screen_.frame(), changed, redrawNeeded_);
    redrawNeeded_ = false;
    // Mouse counts follow the screen's size in the window, in window points.
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    presenter_.outputSize(outputW, outputH);
    if (outputW <= 0 || outputH <= 0) return;
    const ViewRect shown = presenter_.view();
    const double across = shown.w * (static_cast<double>(windowW) / outputW) / ScreenWidth;
    const double down = shown.h * (static_cast<double>(windowH) / outputH) / ScreenHeight;
    pointer_.setPixelSize(across, down);
}

void WindowInput::toggleFullScreen() {
    redrawNeeded_ = true;
    if (ownFullScreen_) {
        ownFullScreen_ = false;
        SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
        SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
        return;
    }
    if (!connection_ || connection_->windowManagerRuns()) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // On a bare X server nobody answers a request for full screen: the window
    // covers its display by itself (and nothing else can be in front of it).
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
    ownFullScreen_ = true;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

void WindowInput::saveScreenshot(Machine& machine) {
    screen_.update(machine.display.bytes());
    // What the window shows: the view at its size, through the same filter.
    const ViewRect view = presenter_.view();
    ScreenScaler scaler;
    scaler.setView(view.w, view.h, options_.filter);
    const std::vector<uint32_t> picture = scaler.scaled(screen_.frame());
    if (auto path = miravelt::saveScreenshot(options_.screenshotFolder, picture, view.w, view.h))
        std::fprintf(stderr, "miravelt: the window saved as %s (%d x %d)\n", path->c_str(), view.w, view.h);
    else
        std::fprintf(stderr, "miravelt: the window could not be saved in %s\n",
                     options_.screenshotFolder.c_str());
    redrawNeeded_ = true;
}

} // namespace miravelt
