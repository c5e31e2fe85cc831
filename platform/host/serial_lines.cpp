/*
 * Reads bytes from host serial lines into one inbox for each port. Depending on the reading mode,
 * a single thread polls the connected lines and fills the inboxes, or nothing is read until a
 * caller waits, and that caller reads the line itself. mutex_ guards the lines and their inboxes;
 * arrived_ wakes waiting callers, and a pipe wakes whoever sleeps in poll. deliver empties the
 * inboxes into the SerialPorts it is given, waitAndTake hands bytes to its caller, and a line that
 * closes or fails is reported and keeps its unread bytes.
 */
#include "platform/host/serial_lines.h"

#include "platform/user_message.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace miravelt {

namespace {

constexpr char StopByte = 0;
constexpr char RefreshByte = 1;

std::string errnoText(int error) { return std::strerror(error); }

void writeByte(int fd, char byte) {
    while (write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

// The mouse's line format on a tty: 1200 bits per second, 8 data bits, no
// parity, one stop bit, no flow control, every byte as it comes.
bool setMouseLineFormat(int fd, std::string& why) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        why = errnoText(errno);
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag &= static_cast<tcflag_t>(~(CSIZE | CSTOPB | PARENB | CRTSCTS));
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN 0 an empty read would answer 0, which is how a hang-up reads;
    // the line is non-blocking, so an empty read says EAGAIN instead.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, B1200) != 0 || cfsetospeed(&t, B1200) != 0 || tcsetattr(fd, TCSANOW, &t) != 0) {
        why = errnoText(errno);
        return false;
    }
    // A Mouse Systems mouse draws its power from DTR and RTS. Not every tty
    // has modem lines (a pseudo-terminal has none), so a refusal is no error.
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &modemLines);
    return true;
}

} // namespace

SerialLines::SerialLines(Reading reading, Report report) : reading_(reading), report_(std::move(report)) {
    if (!report_) report_ = [](const std::string& text) { tellUser(text); };
}

SerialLines::~SerialLines() {
    // The thread has to be gone before the descriptors are closed, as it polls them without the
    // lock.
    if (reader_.joinable()) {
        writeByte(stopWrite_, StopByte);
        reader_.join();
    }
    for (Line& line : lines_)
        if (line.fd >= 0) close(line.fd);
    if (stopRead_ >= 0) close(stopRead_);
    if (stopWrite_ >= 0) close(stopWrite_);
}

SerialLines::Line* SerialLines::find(int port) {
    return port >= 1 && port <= SerialPortCount ? &lines_[static_cast<std::size_t>(port - 1)] : nullptr;
}
const SerialLines::Line* SerialLines::find(int port) const {
    return port >= 1 && port <= SerialPortCount ? &lines_[static_cast<std::size_t>(port - 1)] : nullptr;
}

// A port is given a line once: given stays true after the line is lost. A failure before the lock
// below leaves the port as it was.
bool SerialLines::connect(int port, const std::filesystem::path& device, std::string& error) {
    Line* line = find(port);
    if (!line) {
        error = "there is no serial port " + std::to_string(port) + " (1 to 4)";
        return false;
    }
    const std::string portName = "serial port " + std::to_string(port);
    if (line->given) {
        error = portName + " is given a line twice";
        return false;
    }
    const std::string name = device.string();
#ifdef __EMSCRIPTEN__
    // A line is read on a thread of its own, and WebAssembly here has none.
    error = portName + ": host serial lines are not in the WebAssembly build";
    return false;
#endif
    // Read and write: a FIFO opened so never sees an end when its writer goes,
    // and a new writer can come; a tty needs it for its settings.
    const int fd = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + name + " for " + portName + ": " + errnoText(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        close(fd);
        error = name + " is no serial line (a tty, a pseudo-terminal or a FIFO) for " + portName;
        return false;
    }
    std::string why;
    if (isatty(fd) && !setMouseLineFormat(fd, why)) {
        close(fd);
        error = "cannot set " + name + " to 1200 bits per second, 8 data bits, no parity: " + why;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        line->fd = fd;
        line->given = true;
        line->name = name;
    }
    // The first line makes the pipe, and with it the thread where there is one; a later line only
    // has the running thread look again.
    if (reading_ == Reading::WhenAsked) {
        if (stopRead_ < 0 && !makeStopPipe())
            report_("cannot wait for the serial lines: " + errnoText(errno));
    } else if (reader_.joinable()) {
        writeByte(stopWrite_, RefreshByte);
    } else {
        startReader();
    }
    return true;
}

bool SerialLines::connected(int port) const {
    const Line* line = find(port);
    return line && line->given;
}

void SerialLines::setWakeHandler(std::function<void()> wake) {
    // The reader calls the handler under this lock, so once this returns the old handler is no
    // longer running. A handler must not set another from inside itself.
    std::lock_guard lock(wakeMutex_);
    wake_ = std::move(wake);
}

bool SerialLines::deliver(SerialPorts& ports) {
    bool reached = false;
    for (int port = 1; port <= SerialPortCount; ++port) {
        std::vector<uint8_t> bytes;
        {
            // The bytes are copied out under the lock and handed over without it, so the reader
            // can go on meanwhile.
            std::lock_guard lock(mutex_);
            Line& line = *find(port);
            bytes.assign(line.inbox.begin(), line.inbox.end());
            line.inbox.clear();
        }
        if (!bytes.empty() && ports.receive(port, bytes)) reached = true;
    }
    return reached;
}

bool SerialLines::pending() const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [](const Line& line) { return !line.inbox.empty(); });
}

void SerialLines::waitLocked(std::unique_lock<std::mutex>& lock, Line& line, int port, std::size_t count) {
    if (reading_ == Reading::WhenAsked) {
        readUntil(lock, line, port, count);
        return;
    }
    // Ends with fewer than count bytes when interrupted or when the line is lost, so callers go by
    // the inbox size.
    arrived_.wait(lock, [&] { return interrupted_ || line.fd < 0 || line.inbox.size() >= count; });
}

void SerialLines::readUntil(std::unique_lock<std::mutex>& lock, Line& line, int port, std::size_t count) {
    while (!interrupted_ && line.fd >= 0 && line.inbox.size() < count) {
        pollfd polled[2] = {{stopRead_, POLLIN, 0}, {line.fd, POLLIN, 0}};
        // Released for the sleep, so that interrupt can take the lock and set its flag; the
        // conditions are tested again afterwards.
        lock.unlock();
        const int ready = poll(polled, 2, -1);
        lock.lock();
        if (ready < 0) {
            if (errno == EINTR) continue;
            report_("cannot wait for the serial lines: " + errnoText(errno));
            return;
        }
        // The stop pipe is read only by interrupt's flag: its byte stays, so every later wait ends too.
        if (interrupted_ || line.fd < 0 || !polled[1].revents) continue;
        // A hang-up loses the line only when it leaves the request short. With enough bytes in the
        // inbox the line stays open, since more of its bytes may still be waiting on it.
        if (drain(line, port, count) && (polled[1].revents & (POLLHUP | POLLERR | POLLNVAL)) &&
            line.inbox.size() < count)
            lose(line, port, "the line closed");
    }
}

std::size_t SerialLines::waitFor(int port, std::size_t count) {
    Line* line = find(port);
    if (!line) return 0;
    std::unique_lock lock(mutex_);
    waitLocked(lock, *line, port, count);
    return line->inbox.size();
}

// Takes count bytes at most and leaves the rest: with 5 in the inbox and count 3, 2 stay. After an
// interrupt or a lost line it may give fewer, even none.
std::vector<uint8_t> SerialLines::waitAndTake(int port, std::size_t count) {
    Line* line = find(port);
    if (!line) return {};
    std::unique_lock lock(mutex_);
    waitLocked(lock, *line, port, count);
    const std::size_t n = std::min(count, line->inbox.size());
    std::vector<uint8_t> bytes(line->inbox.begin(), line->inbox.begin() + static_cast<std::ptrdiff_t>(n));
    line->inbox.erase(line->inbox.begin(), line->inbox.begin() + static_cast<std::ptrdiff_t>(n));
    return bytes;
}

void SerialLines::interrupt() {
    {
        // The flag is set under the lock, so a waiter cannot test it, miss the change and then
        // sleep through the notice. It stays set, and later waits end at once too.
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    arrived_.notify_all();
    // A wait that reads the line itself sleeps in poll.
    if (reading_ == Reading::WhenAsked && stopWrite_ >= 0) writeByte(stopWrite_, RefreshByte);
}

bool SerialLines::makeStopPipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    stopRead_ = fds[0];
    stopWrite_ = fds[1];
    return true;
}

void SerialLines::startReader() {
    if (!makeStopPipe()) {
        report_("cannot start reading the serial lines: " + errnoText(errno));
        return;
    }
    reader_ = std::thread([this] { readLoop(); });
}

// Called with mutex_ held, so report_ must not call back into the functions that lock it. Setting
// fd to -1 takes the line out of polling and ends waits for it; the inbox is left alone.
void SerialLines::lose(Line& line, int port, const std::string& why) {
    close(line.fd);
    line.fd = -1;
    report_("serial port " + std::to_string(port) + " (" + line.name + "): " + why +
            "; the port brings nothing more");
}

// Reads until the line is empty or the limit is met, and answers true while the line is still
// open. After false the line has already been lost, so the callers must not lose it again.
bool SerialLines::drain(Line& line, int port, std::size_t limit) {
    uint8_t buffer[512];
    for (;;) {
        // Reading WhenAsked, the line is read no further than asked: the rest waits on the line.
        const std::size_t want =
            reading_ == Reading::WhenAsked ? limit - std::min(limit, line.inbox.size()) : sizeof buffer;
        // With 2 bytes in the inbox and a limit of 5, want is 3, then 0 once they have come.
        if (want == 0) return true;
        const ssize_t got = read(line.fd, buffer, std::min(want, sizeof buffer));
        if (got > 0) {
            // A full inbox drops the newest bytes: with room for 10 and 16 read, the last 6 are
            // gone. Reading goes on so that the line does not stay readable and keep poll from
            // sleeping.
            const std::size_t room = InboxCapacity - std::min(InboxCapacity, line.inbox.size());
            line.inbox.insert(line.inbox.end(), buffer,
                              buffer + std::min(room, static_cast<std::size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // A pseudo-terminal whose other side closed answers EIO.
        lose(line, port, got == 0 || errno == EIO ? "the line closed" : errnoText(errno));
        return false;
    }
}

void SerialLines::readLoop() {
    for (;;) {
        std::vector<pollfd> polled{{stopRead_, POLLIN, 0}};
        std::vector<int> ports;
        {
            // The list is a copy, used in poll without the lock. That works because only this
            // thread closes lines while it runs.
            std::lock_guard lock(mutex_);
            for (int port = 1; port <= SerialPortCount; ++port) {
                const Line& line = *find(port);
                if (line.fd < 0) continue;
                polled.push_back({line.fd, POLLIN, 0});
                ports.push_back(port);
            }
        }
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            report_("cannot wait for the serial lines: " + errnoText(errno));
            return;
        }
        if (polled[0].revents) {
            char byte = StopByte;
            // A refresh byte falls through: with no line ready, the loop starts over and picks up
            // the new line.
            if (read(stopRead_, &byte, 1) != 1 || byte == StopByte) return;
        }
        bool news = false;
        for (std::size_t i = 1; i < polled.size(); ++i) {
            const short events = polled[i].revents;
            if (!events) continue;
            news = true;
            std::lock_guard lock(mutex_);
            Line& line = *find(ports[i - 1]);
            // Bytes that came before a hang-up are kept.
            if (drain(line, ports[i - 1], InboxCapacity) && (events & (POLLHUP | POLLERR | POLLNVAL)))
                lose(line, ports[i - 1], "the line closed");
        }
        if (!news) continue;
        // A lost line counts as news as well, so that its waiters see it and return. The wake
        // handler runs without mutex_ held, so it may call deliver.
        arrived_.notify_all();
        std::lock_guard lock(wakeMutex_);
        if (wake_) wake_();
    }
}

} // namespace miravelt
