#pragma once
// SIGTERM and SIGHUP end the run like closing the window; SIGINT and SIGQUIT
// (Ctrl-C and Ctrl-\ in the terminal) are ignored while the program runs, as
// the original ignored Ctrl-C and Ctrl-Break. A signal handler may do almost
// nothing (no locks, no allocation), so it only writes a byte into a pipe; a
// thread of its own waits on the pipe and does the rest.

#include <csignal>
#include <functional>
#include <thread>

namespace miravelt {

class SignalWatcher {
  public:
    // `onSignal` runs on the watcher's thread, once for each signal caught.
    explicit SignalWatcher(std::function<void()> onSignal);
    // Puts back the handlers that were there before.
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

  private:
    void watch();

    std::function<void()> onSignal_;
    int pipeRead_ = -1;
    int pipeWrite_ = -1;
    struct sigaction oldTerm_ {};
    struct sigaction oldHup_ {};
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
    std::thread thread_;
};

// Ends the process at once with SIGKILL, as a kill -9 from outside would.
[[noreturn]] void killThisProcess();

} // namespace miravelt
