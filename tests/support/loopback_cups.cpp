/*
 * Runs a cupsd of the test's own on loopback, with a thread playing the network printer, and
 * checks rendered PDF pages dot by dot. A job given to cupsd passes through its socket backend to
 * the device socket, where serveDevice gathers the bytes into jobs_ for nextJob to hand out, with
 * mutex_ guarding the list between the threads. The device socket must be open before cupsd
 * starts, because the printer configuration names its port. At the end cupsd is stopped first,
 * then the device thread, and the socket is closed last.
 */
#include "support/loopback_cups.h"

#include "support/child_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace miravelt::test {

namespace {

constexpr const char* Cupsd = "/usr/sbin/cupsd";
constexpr const char* SocketBackend = "/usr/lib/cups/backend/socket";

// A socket listening on 127.0.0.1 at a port the kernel chooses; -1 on failure.
int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The port stays 0, which lets the kernel choose one at bind; getsockname then reads the
    // choice back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A connection that opens shows that something listens on the port; it is closed again without
// sending anything.
bool answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

// Who cupsd runs as: the test's own user, or nobody for a test run as root.
struct RunAs {
    uid_t uid;
    gid_t gid;
    std::string user;
    std::string group;
};

RunAs runAs() {
    const uid_t uid = ::getuid() == 0 ? 65534 : ::getuid();
    const passwd* user = ::getpwuid(uid);
    const gid_t gid = ::getuid() == 0 ? (user ? user->pw_gid : 65534) : ::getgid();
    const group* grp = ::getgrgid(gid);
    // An id without an entry in the user or group database is given as its number in text.
    return {uid, gid, user ? user->pw_name : std::to_string(uid), grp ? grp->gr_name : std::to_string(gid)};
}

} // namespace

std::optional<std::string> LoopbackCups::missing() {
    if (::access(Cupsd, X_OK) != 0) return "cupsd is not installed (Debian package cups)";
    if (::access(SocketBackend, F_OK) != 0)
        return "CUPS's socket backend is not installed (Debian package cups)";
    return std::nullopt;
}

LoopbackCups::LoopbackCups() {
    deviceSocket_ = listenOnLoopback(devicePort_);
    if (deviceSocket_ < 0) {
        failure_ = "cannot listen on loopback for the device";
        return;
    }
    // From here the process has two threads, which matters for the fork in start().
    device_ = std::thread([this] { serveDevice(); });
    // A port for cupsd: one the kernel just gave out, taken again at once.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        const int probe = listenOnLoopback(cupsPort_);
        if (probe < 0) break;
        ::close(probe);
        // cupsd can bind the port only after the probe has let it go. A failed start is tried
        // again with a newly chosen port, three attempts at most.
        running_ = start();
    }
}

bool LoopbackCups::start() {
    const RunAs as = runAs();
    // The port in the name gives attempts on different ports separate configuration, spool and
    // logs.
    const std::filesystem::path root = dir_.path() / ("cups-" + std::to_string(cupsPort_));
    for (const char* folder : {"spool/temp", "log", "cache", "state"})
        std::filesystem::create_directories(root / folder);
    writeText(root / "cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(cupsPort_) +
                  "\n"
                  "Browsing Off\nDefaultAuthType None\nLogLevel info\nMaxLogSize 0\n"
                  "<Location />\nOrder Allow,Deny\nAllow all\n</Location>\n"
                  "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n</Limit>\n"
                  "</Policy>\n");
    const std::string r = root.string();
    writeText(root / "cups-files.conf",
              "User " + as.user + "\nGroup " + as.group + "\nServerRoot " + r + "\nStateDir " + r +
                  "/state\nCacheDir " + r + "/cache\nRequestRoot " + r + "/spool\nTempDir " + r +
                  "/spool/temp\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                  "/log/error_log\nPageLog " + r + "/log/page_log\nPrintcap /dev/null\n");
    // Both printers lead to the one device socket. They differ in that "loop" is the default and
    // accepts jobs, while "closed" refuses them.
    const std::string device = "DeviceURI socket://127.0.0.1:" + std::to_string(devicePort_) + "\n";
    writeText(root / "printers.conf", "<DefaultPrinter loop>\nInfo loop\n" + device +
                                          "State Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n"
                                          "<Printer closed>\nInfo closed\n" +
                                          device + "State Idle\nAccepting No\nShared No\n</Printer>\n");
    std::error_code ec;
    if (::getuid() == 0) {
        // Everything of the server is the server user's, and the way to it open to it.
        std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755), ec);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (::chown(entry.path().c_str(), as.uid, as.gid) != 0) return false;
        // The iterator yields what lies under root but not root itself, so it needs a chown of its
        // own.
        if (::chown(root.c_str(), as.uid, as.gid) != 0) return false;
    }
    // Built before the fork: with a second thread running, the child should not allocate memory,
    // since that thread may have held the allocator's lock at the fork.
    const std::string conf = r + "/cupsd.conf", files = r + "/cups-files.conf";
    cupsd_ = ::fork();
    if (cupsd_ == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // The order matters: groups first, the user last, because after setuid the process no
        // longer has the right to change its groups. The -f below keeps cupsd in the foreground,
        // so cupsd_ stays the number of the server itself.
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(as.gid) != 0 || ::setuid(as.uid) != 0))
            _exit(127);
        ::execl(Cupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (cupsd_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Looked at before each connection attempt, so that a cupsd that ends at once is reported
        // with its log instead of after the full 15 s.
        if (::waitpid(cupsd_, &status, WNOHANG) == cupsd_) {
            // waitpid has already reaped it; -1 keeps the destructor from signalling a number that
            // may have been reused.
            cupsd_ = -1;
            std::ifstream log(root / "log/error_log");
            failure_ = "cupsd ended at its start: " + std::string(std::istreambuf_iterator<char>(log), {});
            return false;
        }
        if (answers(cupsPort_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    failure_ = "cupsd did not answer within 15 s";
    return false;
}

LoopbackCups::~LoopbackCups() {
    if (cupsd_ > 0) {
        ::kill(cupsd_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // waitpid gives 0 as long as cupsd runs. After 10 s without an end SIGKILL follows, and
        // the blocking wait then reaps it.
        while (::waitpid(cupsd_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(cupsd_, SIGKILL);
                ::waitpid(cupsd_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    stop_ = true;
    // The thread polls deviceSocket_, so it must have ended before the socket is closed. It was
    // never started if listening failed in the constructor.
    if (device_.joinable()) device_.join();
    if (deviceSocket_ >= 0) ::close(deviceSocket_);
}

std::string LoopbackCups::server() const { return "127.0.0.1:" + std::to_string(cupsPort_); }

void LoopbackCups::serveDevice() {
    // One connection a job, read to its end; the loop looks at stop_ every 50 ms.
    while (!stop_) {
        pollfd waiting{deviceSocket_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int job = ::accept4(deviceSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (job < 0) continue;
        std::vector<uint8_t> bytes;
        uint8_t buffer[65536];
        while (!stop_) {
            pollfd reading{job, POLLIN, 0};
            // The short timeout lets the loop see stop_ even while a sender keeps its connection
            // open and silent.
            if (::poll(&reading, 1, 50) <= 0) continue;
            const ssize_t n = ::read(job, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // A read of 0 means the sender has closed its side, which is the only mark of a job's
            // end.
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        ::close(job);
        // The backend may open a connection only to look at the printer.
        if (bytes.empty()) continue;
        {
            // The lock covers just the push, so a waiter woken by the notification can take the
            // mutex at once.
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(bytes));
        }
        arrived_.notify_all();
    }
}

std::optional<std::vector<uint8_t>> LoopbackCups::nextJob(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    // The condition is tested before any waiting, so a job already there is returned immediately.
    // While waiting the mutex is released, which lets serveDevice add a job.
    if (!arrived_.wait_for(lock, limit, [this] { return !jobs_.empty(); })) return std::nullopt;
    std::vector<uint8_t> job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    return job;
}

std::size_t LoopbackCups::jobsWaiting() {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

// runProgram gives -1 when the program cannot be started, so a missing pdftoppm yields false.
bool pdftoppmInstalled() { return runProgram({"pdftoppm", "-v"}) == 0; }

std::optional<PngImage> renderPdfPage(const std::filesystem::path& pdf, int page) {
    const std::string number = std::to_string(page);
    // With -singlefile pdftoppm adds only ".png" to this name: "job.pdf" becomes "job.png" beside
    // it, whatever the page, so a second page rendered from the same file replaces the first.
    const std::filesystem::path out = std::filesystem::path(pdf).replace_extension("");
    if (runProgram({"pdftoppm", "-gray", "-png", "-rx", "120", "-ry", "72", "-f", number, "-l", number,
                    "-singlefile", pdf.string(), out.string()}) != 0)
        return std::nullopt;
    return readPng(out.string() + ".png");
}

} // namespace miravelt::test

namespace miravelt::test {

// Counts the pixels that disagree with the page's dots; 0 is a full match, and -1 means that the
// sizes differ and nothing was compared.
int pageMisses(const PrintedPage& page, const PngImage& drawn) {
    // Rounds the width up to a multiple of 5: 816 dots become 820, while 960 stay 960. The loop
    // runs over the added columns too.
    const int paperWidth = (page.width() + 4) / 5 * 5;
    if (drawn.width != paperWidth || drawn.height != page.height()) return -1;
    int wrong = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const uint32_t pixel = drawn.at(x, y);
            const bool black = pixel == 0, white = pixel == 0xFFFFFF;
            // A dot must be pure black and a gap pure white, so a grey pixel counts as wrong in
            // either case.
            wrong += page.dot(x, y) ? !black : !white;
        }
    return wrong;
}

} // namespace miravelt::test
