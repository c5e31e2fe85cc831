#pragma once
// The window's connection to the X server, where it has one.
//
// A watch thread blocks on the connection's socket and counts each time bytes
// from the server wait there, so that a loop asking "is a key waiting?" can
// look at one counter instead of asking the server; it looks again only once
// the main thread has taken the bytes (acknowledge).
//
// A lost connection (a logout, a killed server) would make Xlib end the
// process with status 1; instead the loss is noted and `onLost` runs, and the
// program ends as when its window is closed.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace miravelt {

class XConnection {
  public:
    // Nothing when the window is not on an X server.
    static std::unique_ptr<XConnection> attach(SDL_Window* window, std::function<void()> onLost);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    uint64_t arrivals() const { return arrivals_.load(std::memory_order_acquire); }
    // The main thread pumped the event queue: the watch may wait again.
    void acknowledge();
    bool lost() const { return lost_.load(std::memory_order_acquire); }

    // The window's sleep while it waits for input: until the server has
    // bytes for the connection, wake() is called (from any thread) or
    // timeoutMs pass (-1: no limit), after sending the requests Xlib holds back. False, at once, where it
    // cannot wait so (SDL's own wait then serves). SDL's wait would turn round and round on a lost
    // connection; this one returns, and the loss is found when the events are next pumped.
    bool waitForBytes(int timeoutMs);
    void wake();

    // Whether a window manager runs on the server (one that says so the way
    // desktops do); without one a window must make itself full screen.
    bool windowManagerRuns() const;

    // Called by Xlib's exit handler; public only for it.
    void connectionLost();

  private:
    XConnection(void* display, int socket, std::function<void()> onLost);
    void watch();

    void* display_;
    int socket_;
    int stopEvent_ = -1;
    int wakeEvent_ = -1;
    std::function<void()> onLost_;
    std::atomic<uint64_t> arrivals_{0};
    std::atomic<uint64_t> acknowledged_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> lost_{false};
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

} // namespace miravelt
