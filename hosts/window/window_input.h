#pragma once
// The window as the machine's input host: waits in SDL's event queue, turns
// events into TIPC keys and mouse packets, and shows the screen whenever the
// program stops to wait.

#include "hosts/window/pointer_grab.h"
#include "hosts/window/screen_view.h"
#include "hosts/window/window_host.h"
#include "platform/machine.h"

#include <SDL.h>

#include <cstdint>

namespace miravelt {

// The code of a wake event that host serial lines push; any other wake event
// ends the run (a caught signal).
inline constexpr int32_t SerialWakeCode = 1;

class WindowInput final : public InputHost {
  public:
    // `wakeEvent` is the event type that a caught signal pushes.
    WindowInput(SDL_Window* window, ScreenView& view, const WindowHostOptions& options, uint32_t wakeEvent);

    void waitForInput(Machine& machine) override;
    void pollInput(Machine& machine) override;
    bool waitForInputUntil(Machine& machine, std::chrono::steady_clock::time_point deadline) override;

  private:
    // True when the event put bytes onto the mouse's line.
    bool handle(Machine& machine, const SDL_Event& event);
    bool handleAllPending(Machine& machine);
    // Hands what host serial lines brought to their ports; true when a byte reached a vector.
    bool deliverSerialLines(Machine& machine);
    void handleWindowEvent(Machine& machine, const SDL_WindowEvent& event);
    void handleKey(Machine& machine, const SDL_KeyboardEvent& event);
    void handleText(Machine& machine, const SDL_TextInputEvent& event);
    bool handleButton(Machine& machine, const SDL_MouseButtonEvent& event);
    void showScreen(Machine& machine);
    void present();
    void toggleFullScreen();
    void saveScreenshot(Machine& machine);

    SDL_Window* window_;
    ScreenView& view_;
    const WindowHostOptions& options_;
    uint32_t wakeEvent_;
    PointerGrab pointer_;
    // A key that gave a code also gives text input; that text is not typed twice.
    bool textAlreadyGiven_ = false;
    bool redrawNeeded_ = false;
    uint64_t lastPumpTicks_ = 0;
    uint64_t lastShownTicks_ = 0;
};

} // namespace miravelt
