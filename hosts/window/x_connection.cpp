/*
 * Counts arrivals of server bytes on a watch thread and turns the loss of the X connection into a
 * callback. The two threads meet in atomics: the watch raises the arrival count, then sleeps until
 * the acknowledged count reaches it. The watch makes no Xlib calls; it only polls the socket. Of
 * the two eventfds, one ends the watch and the other cuts short a sleeping waitForBytes. Without
 * X11, attach gives nothing.
 */
#include "hosts/window/x_connection.h"

#include <cerrno>
#include <limits>
#include <thread>

#if MIRAVELT_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace miravelt {

struct XConnection::Thread {
    std::thread thread;
};

#if MIRAVELT_HAVE_X11

namespace {

// Xlib's own report ("XIO: fatal IO error ...") is replaced by one line of ours.
int reportLostConnection(Display*) { return 0; }

// Xlib would end the process here; returning leaves the connection marked
// dead, and every later call on it fails quietly.
void keepRunning(Display*, void* connection) { static_cast<XConnection*>(connection)->connectionLost(); }

// The window a window manager names as its own in a property of `on`, or 0.
Window supportingWindow(Display* display, Window on, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // One 32-bit item is asked for, yet Xlib hands format 32 data back as an array of longs, so
    // reading it as a Window fits on 64-bit machines too.
    if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

// The root's property must name a window whose own property names that same window. If the root
// names 0x400001 and that window is gone, the second lookup gives 0 and the answer is false.
bool XConnection::windowManagerRuns() const {
    if (lost()) return false;
    auto* display = static_cast<Display*>(display_);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = supportingWindow(display, DefaultRootWindow(display), check);
    if (!named) return false;
    // A window manager that has gone leaves the property on the root behind,
    // naming a window that no longer exists (an error, here ignored).
    XSync(display, False);
    // The sync above leaves errors of earlier requests to the usual handler; the one below brings
    // in those of this lookup before that handler is back.
    auto* previous = XSetErrorHandler(ignoreErrors);
    const Window itself = supportingWindow(display, named, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return itself == named;
}

std::unique_ptr<XConnection> XConnection::attach(SDL_Window* window, std::function<void()> onLost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    std::unique_ptr<XConnection> connection(
        new XConnection(display, ConnectionNumber(display), std::move(onLost)));
    XSetIOErrorHandler(reportLostConnection);
    XSetIOErrorExitHandler(display, keepRunning, connection.get());
    return connection;
}

XConnection::XConnection(void* display, int socket, std::function<void()> onLost)
    : display_(display), socket_(socket), onLost_(std::move(onLost)) {
    stopEvent_ = eventfd(0, EFD_CLOEXEC);
    wakeEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Without the stop descriptor the thread could not be ended, so none is started and the
    // arrival count stays 0.
    if (stopEvent_ >= 0) thread_ = std::make_unique<Thread>(Thread{std::thread([this] { watch(); })});
}

// True means only that the sleep is over, be it by bytes, a wake or the timeout, so the caller
// still has to look for events.
bool XConnection::waitForBytes(int timeoutMs) {
    if (wakeEvent_ < 0) return false;
    if (lost()) return true;
    XFlush(static_cast<Display*>(display_));
    pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeEvent_, POLLIN, 0}};
    while (poll(fds, 2, timeoutMs) < 0 && errno == EINTR) {
    }
    // Reading sets the eventfd back to 0, so three wakes before this point end one sleep, not
    // three.
    uint64_t count = 0;
    if (fds[1].revents & POLLIN) [[maybe_unused]]
        const ssize_t got = read(wakeEvent_, &count, sizeof count);
    return true;
}

void XConnection::wake() {
    if (wakeEvent_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeEvent_, &one, sizeof one);
}

XConnection::~XConnection() {
    if (!lost()) XSetIOErrorExitHandler(static_cast<Display*>(display_), nullptr, nullptr);
    // The watch may be in either of its two sleeps: the eventfd ends the poll, and the highest
    // acknowledged count ends the wait for the main thread. The descriptors are closed only after
    // the join, since the thread polls them.
    if (thread_) {
        stopping_.store(true, std::memory_order_release);
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stopEvent_, &one, sizeof one);
        acknowledged_.store(std::numeric_limits<uint64_t>::max(), std::memory_order_release);
        acknowledged_.notify_one();
        thread_->thread.join();
    }
    if (stopEvent_ >= 0) close(stopEvent_);
    if (wakeEvent_ >= 0) close(wakeEvent_);
}

void XConnection::watch() {
    for (;;) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents || stopping_.load(std::memory_order_acquire)) return;
        if (!fds[0].revents) continue;
        const uint64_t counted = arrivals_.fetch_add(1, std::memory_order_acq_rel) + 1;
        // A closed socket stays readable: the main thread finds the loss
        // when it next pumps, and the watch has nothing more to tell.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return;
        // Bytes not yet read keep the socket readable, so polling again at once would spin. After
        // the first arrival counted is 1, and the thread sleeps until at least 1 is acknowledged.
        for (uint64_t seen = acknowledged_.load(std::memory_order_acquire); seen < counted;
             seen = acknowledged_.load(std::memory_order_acquire))
            acknowledged_.wait(seen, std::memory_order_acquire);
    }
}

#else

std::unique_ptr<XConnection> XConnection::attach(SDL_Window*, std::function<void()>) { return nullptr; }
XConnection::XConnection(void* display, int socket, std::function<void()> onLost)
    : display_(display), socket_(socket), onLost_(std::move(onLost)) {}
XConnection::~XConnection() = default;
void XConnection::watch() {}
bool XConnection::waitForBytes(int timeoutMs) { return false; }
void XConnection::wake() {}
bool XConnection::windowManagerRuns() const { return true; }

#endif

void XConnection::acknowledge() {
    acknowledged_.store(arrivals_.load(std::memory_order_acquire), std::memory_order_release);
    acknowledged_.notify_one();
}

void XConnection::connectionLost() {
    // Only the first report of a loss runs the callback.
    if (lost_.exchange(true, std::memory_order_acq_rel)) return;
    if (onLost_) onLost_();
}

} // namespace miravelt
