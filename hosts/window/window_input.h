#pragma once
// The window as the machine's input host: waits in SDL's event queue, turns
// events into TIPC keys and mouse packets, and shows the screen whenever the
// program stops to wait (and now and then during long operations), at the
// cost of what changed.

#include "hosts/window/pointer_grab.h"
#include "hosts/window/poll_pacer.h"
#include "hosts/window/presenter.h"
#include "hosts/window/title_notice.h"
#include "hosts/window/window_host.h"
#include "hosts/window/x_connection.h"
#include "platform/machine.h"
#include "platform/video/screen_changes.h"

#include <SDL.h>

#include <cstdint>

namespace miravelt {

// The code of a wake event that host serial lines push; any other wake event
// ends the run (a caught signal).
inline constexpr int32_t SerialWakeCode = 1;

class WindowInput final : public InputHost {
  public:
    // `wakeEvent` is the event type that ends a wait when the run is to end;
    // `connection` is the window's X connection, if it has one.
    WindowInput(SDL_Window* window, Presenter& presenter, const WindowHostOptions& options,
                uint32_t wakeEvent, XConnection* connection);

    void waitForInput(Machine& machine) override;
    void pollInput(Machine& machine) override;
    void beginPacketWait(std::chrono::milliseconds time) override {
        packetDeadline_ = std::chrono::steady_clock::now() + time;
    }
    bool waitForPacketRest(Machine& machine) override;
    // A notice in the title for a few seconds (where a printout went).
    void showNotice(const std::string& notice);

  private:
    // The title back once a notice has been shown its time.
    void expireNotice();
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
    void toggleFullScreen();
    void saveScreenshot(Machine& machine);
    bool displayGone() const { return connection_ && connection_->lost(); }

    SDL_Window* window_;
    Presenter& presenter_;
    const WindowHostOptions& options_;
    uint32_t wakeEvent_;
    XConnection* connection_;
    PointerGrab pointer_;
    ScreenChanges screen_;
    PollPacer pacer_;
    // A key that gave a code also gives text input; that text is not typed twice.
    bool textAlreadyGiven_ = false;
    // The whole window is to be drawn again, not only what changed.
    bool redrawNeeded_ = true;
    // Full screen made by hand, where no window manager does it: the window's
    // place and size before.
    bool ownFullScreen_ = false;
    SDL_Rect windowedPlace_{};
    std::chrono::steady_clock::time_point packetDeadline_{};
    TitleNotice notice_;
};

} // namespace miravelt
