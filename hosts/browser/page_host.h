#pragma once
// The program in a web page: the page's keys and pointer as the TIPC keyboard
// and the serial mouse on port 1, the screen shown in the page's canvas, and
// the picture kept in the page's storage at every wait for input.
//
// The wait for a key yields to the browser (in the page build it suspends the
// program with asyncify until the page has an event); so does a long
// operation now and then, so that the page paints and takes keys meanwhile.

#include "app/picture_history.h"
#include "hosts/browser/kept_history.h"
#include "hosts/common/pointer_motion.h"
#include "platform/machine.h"
#include "platform/serial/mouse_packets.h"
#include "platform/video/screen_changes.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

inline constexpr int PageMousePort = 1;

// What the page does for the host: the page's script in the browser, a test natively.
class Page {
  public:
    virtual ~Page() = default;
    // The screen as 720 x 300 RGBA bytes (R, G, B, A), and the rectangles that changed since the last.
    virtual void present(std::span<const uint8_t> rgba, std::span<const ScreenRect> changed) = 0;
    // The display memory and its marks record at a wait for input, to keep in
    // the page's storage as one record.
    virtual void keep(std::span<const uint8_t> display, std::span<const uint8_t> marks) = 0;
    // Returns once the page has an event for the host or `timeoutMs` passed
    // (waits without end when negative); the page's events reach the host
    // through PageHost's calls meanwhile.
    virtual void waitForEvent(double timeoutMs) = 0;
    // Lets the page run (paint, take events) in the middle of a long operation.
    virtual void yield() = 0;
    // The page's clock, in milliseconds.
    virtual double nowMs() = 0;
    // A file of drive C: was made whole (its bytes) or removed (nothing).
    virtual void fileChanged(const std::string& name, const std::vector<uint8_t>* bytes) = 0;
    // A printout ended: its bytes, and whether it ran to its end.
    virtual void printed(std::span<const uint8_t> bytes, bool complete) = 0;
    // The picture's history changed (kept_history): to keep with the picture of the next wait.
    virtual void historyChanged(const HistoryChange& change) = 0;
};

class PageHost final : public InputHost {
  public:
    explicit PageHost(Page& page) : page_(page) {}

    // From the page, between the waits.
    void pressKey(uint16_t code) { keys_.push_back(code); }
    // Pointer motion in page points, and the points one screen pixel takes across and down.
    void movePointer(double pointsRight, double pointsDown, double pointsAcross, double pointsDownPerPixel);
    void setButtons(MouseButtons buttons);
    bool pointerWanted(const Machine& machine) const;
    // Keys pressed in the page that the program has not been given yet.
    std::size_t keysWaiting() const { return keys_.size(); }
    // A step through the picture's history (Ctrl+Z and the like): asked of the
    // program at its next wait, which takes it only between commands with no
    // key waiting, as the window's keys are. Nothing while keys wait before it.
    void requestHistoryStep(HistoryStep step);
    void setHistory(PictureHistory* history) { history_ = history; }

    void waitForInput(Machine& machine) override;
    void pollInput(Machine& machine) override;
    void beginPacketWait(std::chrono::milliseconds time) override;
    bool waitForPacketRest(Machine& machine) override;

    // The screen shown now (the page can show it before the program's first wait).
    void show(const Machine& machine);

  private:
    // Keys into the buffer while it has room, pointer packets onto port 1:
    // true when something arrived.
    bool deliver(Machine& machine);
    bool deliverKeys(Machine& machine);
    bool deliverHistoryStep(Machine& machine);
    bool sendPointer(Machine& machine);

    Page& page_;
    std::deque<uint16_t> keys_;
    PictureHistory* history_ = nullptr;
    std::optional<HistoryStep> historyStep_;
    PointerMotion motion_;
    PixelSteps pendingMotion_{};
    MouseButtons buttons_{};
    bool buttonsChanged_ = false;
    ScreenChanges screen_;
    std::vector<uint8_t> rgba_ = std::vector<uint8_t>(static_cast<std::size_t>(ScreenPixels) * 4, 0);
    double lastYieldMs_ = 0;
    double packetDeadlineMs_ = 0;
};

} // namespace miravelt
