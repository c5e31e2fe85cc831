#include "hosts/window/window_input.h"

#include "hosts/window/key_map.h"
#include "hosts/window/screenshot.h"

#include <cstdio>

namespace miravelt {

namespace {

// During long operations the screen is brought up to date this often, in
// milliseconds: enough to watch the work, too seldom to slow it.
constexpr uint64_t ShowIntervalMs = 50;

constexpr bool bothCtrlAndAlt(uint16_t mods) { return (mods & KMOD_CTRL) && (mods & KMOD_ALT); }

} // namespace

WindowInput::WindowInput(SDL_Window* window, ScreenView& view, const WindowHostOptions& options,
                         uint32_t wakeEvent)
    : window_(window), view_(view), options_(options), wakeEvent_(wakeEvent), pointer_(window) {}

void WindowInput::waitForInput(Machine& machine) {
    // Nothing changes the display while the program waits, so once is enough.
    showScreen(machine);
    if (deliverSerialLines(machine)) return;
    while (!machine.shutdownRequested() && machine.keyboardBuffer().empty()) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) {
            // Without the event queue no input can come any more.
            std::fprintf(stderr, "miravelt: the window's events stopped: %s\n", SDL_GetError());
            machine.requestShutdown();
            return;
        }
        bool bytesSent = handle(machine, event);
        bytesSent |= handleAllPending(machine);
        bytesSent |= deliverSerialLines(machine);
        if (redrawNeeded_) present();
        if (bytesSent) return;
    }
}

bool WindowInput::waitForInputUntil(Machine& machine, std::chrono::steady_clock::time_point deadline) {
    // Only serial bytes end this wait: keys typed meanwhile wait in the buffer.
    for (;;) {
        if (machine.shutdownRequested()) return false;
        bool bytesSent = handleAllPending(machine);
        bytesSent |= deliverSerialLines(machine);
        if (redrawNeeded_) present();
        if (bytesSent) return true;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count())) && handle(machine, event))
            return true;
    }
}

void WindowInput::pollInput(Machine& machine) {
    // A program asking for keys in a tight loop gets the queue pumped once a
    // millisecond at most; pumping talks to the display server.
    const uint64_t now = SDL_GetTicks64();
    if (now == lastPumpTicks_) return;
    lastPumpTicks_ = now;
    handleAllPending(machine);
    deliverSerialLines(machine);
    if (now - lastShownTicks_ >= ShowIntervalMs) showScreen(machine);
}

bool WindowInput::handleAllPending(Machine& machine) {
    bool bytesSent = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) bytesSent |= handle(machine, event);
    // The program may have taken its mouse away since the grab.
    if (pointer_.grabbed() && !mousePortAccepts(machine)) pointer_.release(machine);
    return pointer_.flush(machine) || bytesSent;
}

bool WindowInput::deliverSerialLines(Machine& machine) {
    SerialLines* lines = machine.serialLines();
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
        view_.recreateTextures();
        redrawNeeded_ = true;
        return false;
    default:
        if (event.type == wakeEvent_ && event.user.code != SerialWakeCode) machine.requestShutdown();
        return false;
    }
}

void WindowInput::handleWindowEvent(Machine& machine, const SDL_WindowEvent& event) {
    switch (event.event) {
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
    if (view_.update(machine.display.bytes()) || redrawNeeded_)
        present();
    else
        lastShownTicks_ = SDL_GetTicks64();
}

void WindowInput::present() {
    view_.present();
    redrawNeeded_ = false;
    lastShownTicks_ = SDL_GetTicks64();
    // Mouse counts follow the screen's size in the window, in window points.
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(view_.renderer(), &outputW, &outputH);
    if (outputW <= 0 || outputH <= 0) return;
    const ViewRect shown = view_.view();
    const double across = shown.w * (static_cast<double>(windowW) / outputW) / ScreenWidth;
    const double down = shown.h * (static_cast<double>(windowH) / outputH) / ScreenHeight;
    pointer_.setPixelSize(across, down);
}

void WindowInput::toggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawNeeded_ = true;
}

void WindowInput::saveScreenshot(Machine& machine) {
    if (view_.update(machine.display.bytes())) redrawNeeded_ = true;
    if (auto path = miravelt::saveScreenshot(options_.screenshotFolder, view_.frame()))
        std::fprintf(stderr, "miravelt: screen saved as %s\n", path->c_str());
    else
        std::fprintf(stderr, "miravelt: the screen could not be saved in %s\n",
                     options_.screenshotFolder.c_str());
}

} // namespace miravelt
