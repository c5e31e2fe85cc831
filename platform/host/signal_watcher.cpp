#include "platform/host/signal_watcher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "platform/host/web/shared_mappings.h"

#include <emscripten.h>
#endif

namespace miravelt {

namespace {

constexpr char StopByte = 0;
constexpr char SignalByte = 1;

// The one mutable global: a signal handler reaches nothing else. It holds the
// write end of the watcher's pipe, -1 while no watcher runs; the byte written
// into the pipe is the flag that a signal came.
volatile std::sig_atomic_t signalPipe = -1;
volatile std::sig_atomic_t signalCaught = 0;

void onSignal(int) {
    const int savedErrno = errno;
    signalCaught = 1;
    const int fd = signalPipe;
    if (fd >= 0) {
        const char byte = SignalByte;
        // A full pipe already holds a signal; losing this one changes nothing.
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

SignalWatcher::SignalWatcher(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
#ifdef __EMSCRIPTEN__
    // No threads and no handlers there: node's own ways with signals hold.
    return;
#endif
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pipeRead_ = fds[0];
    pipeWrite_ = fds[1];
    // The handler must never block, not even on a full pipe.
    fcntl(pipeWrite_, F_SETFL, fcntl(pipeWrite_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { watch(); });
    signalPipe = pipeWrite_;
    install();
}

SignalWatcher::SignalWatcher() { install(); }

bool SignalWatcher::caught() const { return signalCaught != 0; }

void SignalWatcher::install() {
    signalCaught = 0;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);

    // Last, so that a program that ends on SIGTERM already ignores the others.
    struct sigaction action {};
    action.sa_handler = miravelt::onSignal;
    sigemptyset(&action.sa_mask);
    // The program's own system calls should not see EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, &oldHup_);
    sigaction(SIGTERM, &action, &oldTerm_);
    installed_ = true;
}

SignalWatcher::~SignalWatcher() {
    if (!installed_) return;
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGHUP, &oldHup_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
    signalPipe = -1;
    if (!thread_.joinable()) return;
    // No handler writes any more, so the stop byte may wait for room.
    fcntl(pipeWrite_, F_SETFL, fcntl(pipeWrite_, F_GETFL) & ~O_NONBLOCK);
    const char byte = StopByte;
    while (write(pipeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    close(pipeWrite_);
    close(pipeRead_);
}

void SignalWatcher::watch() {
    char byte = 0;
    for (;;) {
        const ssize_t got = read(pipeRead_, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1 || byte == StopByte) return;
        onSignal_();
    }
}

void killThisProcess() {
    std::fflush(nullptr);
#ifdef __EMSCRIPTEN__
    writeBackSharedMappings();
    EM_ASM({ process.kill(process.pid, 'SIGKILL'); });
#endif
    ::kill(::getpid(), SIGKILL);
    std::abort(); // not reached: SIGKILL cannot be caught
}

} // namespace miravelt
