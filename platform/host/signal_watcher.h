#pragma once
// SIGTERM and SIGHUP end the run like closing the window; SIGINT and SIGQUIT
// (Ctrl-C and Ctrl-\ in the terminal) are ignored while the program runs, as
// the original ignored Ctrl-C and Ctrl-Break. A signal handler may do almost
// nothing (no locks, no allocation), so it only writes a byte into a pipe; a
// thread of its own waits on the pipe and does the rest. A host that never
// blocks may instead look at caught() at every look for input, and start no
// thread (a run of a few milliseconds would spend a tenth of them on one).

#include <csignal>
#include <functional>
#include <thread>

namespace miravelt {

class SignalWatcher {
  public:
    // `onSignal` runs on the watcher's thread, once for each signal caught.
    explicit SignalWatcher(std::function<void()> onSignal);
    // No thread: a signal only marks caught().
    SignalWatcher();
    // Puts back the handlers that were there before.
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // Whether SIGTERM or SIGHUP came since the watcher began.
    bool caught() const;

  private:
    void install();
    void watch();

    std::function<void()> onSignal_;
    int pipeRead_ = -1;
    int pipeWrite_ = -1;
    struct sigaction oldTerm_ {};
    struct sigaction oldHup_ {};
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
    std::thread thread_;
    bool installed_ = false;
};

// Ends the process at once with SIGKILL, as a kill -9 from outside would.
[[noreturn]] void killThisProcess();

} // namespace miravelt
