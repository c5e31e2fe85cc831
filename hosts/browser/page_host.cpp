#include "hosts/browser/page_host.h"

#include <utility>

namespace miravelt {

namespace {
// A long operation gives the page a turn this often: a frame of the screen.
constexpr double YieldEveryMs = 16;
} // namespace

void PageHost::movePointer(double pointsRight, double pointsDown, double pointsAcross,
                           double pointsDownPerPixel) {
    motion_.setPixelSize(pointsAcross, pointsDownPerPixel);
    const PixelSteps steps = motion_.add(pointsRight, pointsDown);
    pendingMotion_.right += steps.right;
    pendingMotion_.up += steps.up;
}

void PageHost::setButtons(MouseButtons buttons) {
    if (buttons == buttons_) return;
    buttons_ = buttons;
    buttonsChanged_ = true;
}

bool PageHost::pointerWanted(const Machine& machine) const {
    return !machine.serial.lineMasked(PageMousePort) && machine.serial.configuredForMouse(PageMousePort);
}

bool PageHost::sendPointer(Machine& machine) {
    if (pendingMotion_ == PixelSteps{} && !buttonsChanged_) return false;
    // The pixels gathered since the last packets go as one motion: its
    // packets all reach the program at once, and it halves their sum.
    const MouseCounts counts = countsFor(pendingMotion_);
    pendingMotion_ = {};
    buttonsChanged_ = false;
    if (!pointerWanted(machine)) return false;
    return machine.serial.receive(PageMousePort, encodeMouseMotion(counts.dx, counts.dyUp, buttons_));
}

bool PageHost::deliverKeys(Machine& machine) {
    bool arrived = false;
    while (!keys_.empty() && machine.keyboardBuffer().put(keys_.front())) {
        keys_.pop_front();
        arrived = true;
    }
    return arrived;
}

void PageHost::requestHistoryStep(HistoryStep step) {
    if (keys_.empty()) historyStep_ = step;
}

bool PageHost::deliverHistoryStep(Machine& machine) {
    const auto step = std::exchange(historyStep_, std::nullopt);
    return step && history_ && history_->request(machine, *step);
}

bool PageHost::deliver(Machine& machine) {
    // The step first: keys pressed after it follow it.
    const bool step = deliverHistoryStep(machine);
    const bool keys = deliverKeys(machine);
    return sendPointer(machine) || keys || step;
}

void PageHost::show(const Machine& machine) {
    const auto changed = screen_.update(machine.display.bytes());
    if (changed.empty()) return;
    const std::span<const uint32_t> frame = screen_.frame();
    for (const ScreenRect& r : changed)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * ScreenWidth + x;
                const uint32_t p = frame[i];
                uint8_t* out = rgba_.data() + 4 * i;
                out[0] = static_cast<uint8_t>(p >> 16);
                out[1] = static_cast<uint8_t>(p >> 8);
                out[2] = static_cast<uint8_t>(p);
                out[3] = 0xFF;
            }
    page_.present(rgba_, changed);
}

void PageHost::waitForInput(Machine& machine) {
    show(machine);
    page_.keep(machine.display.bytes(), machine.marks.bytes());
    while (!deliver(machine) && !machine.shutdownRequested()) page_.waitForEvent(-1);
    lastYieldMs_ = page_.nowMs();
}

void PageHost::pollInput(Machine& machine) {
    if (deliver(machine)) return;
    // The page gets its turn only now and then: asking the clock is cheap, a turn is not.
    if (const double now = page_.nowMs(); now - lastYieldMs_ >= YieldEveryMs) {
        show(machine);
        page_.yield();
        lastYieldMs_ = page_.nowMs();
        deliver(machine);
    }
}

void PageHost::beginPacketWait(std::chrono::milliseconds time) {
    packetDeadlineMs_ = page_.nowMs() + static_cast<double>(time.count());
}

bool PageHost::waitForPacketRest(Machine& machine) {
    // Only the pointer's bytes end this wait: keys pressed meanwhile wait in the buffer.
    for (;;) {
        if (machine.shutdownRequested()) return false;
        deliverKeys(machine);
        if (sendPointer(machine)) return true;
        const double left = packetDeadlineMs_ - page_.nowMs();
        if (left <= 0) return false;
        page_.waitForEvent(left);
    }
}

} // namespace miravelt
