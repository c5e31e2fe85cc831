#include "platform/host/printer_destinations.h"

#include "platform/host/printed_page_png.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace miravelt {

namespace {

using Report = std::function<void(const std::string&)>;

std::string errorText(int error) { return std::strerror(error); }

// A descriptor opened without blocking: a full device or pipe says so instead
// of holding the program up.
class DescriptorSink : public PrinterSink {
  public:
    DescriptorSink(int fd, Report report) : fd_(fd), report_(std::move(report)) {}
    ~DescriptorSink() override { closeDescriptor(); }

    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string& message) override {
        taken = 0;
        while (taken < bytes.size()) {
            const ssize_t n = send(bytes.subspan(taken));
            if (n > 0) {
                taken += static_cast<std::size_t>(n);
                written_ += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::Full;
            message = failure(n < 0 ? errno : ENOSPC);
            return Outcome::Failed;
        }
        return Outcome::Taken;
    }
    void waitForRoom() override {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }

  protected:
    virtual ssize_t send(std::span<const uint8_t> bytes) { return ::write(fd_, bytes.data(), bytes.size()); }
    virtual std::string failure(int error) = 0;
    // False with errno set when the last bytes could not be written.
    bool closeDescriptor() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }
    std::size_t written() const { return written_; }
    int fd_;
    Report report_;

  private:
    std::size_t written_ = 0;
};

class FileSink : public DescriptorSink {
  public:
    FileSink(int fd, std::filesystem::path path, bool newFile, Report report)
        : DescriptorSink(fd, std::move(report)), path_(std::move(path)), newFile_(newFile) {}

    void finish(bool complete) override {
        if (!closeDescriptor()) {
            report_("printer file " + path_.string() + ": " + errorText(errno));
            return;
        }
        if (!newFile_) {
            report_("printout appended to " + path_.string() + (complete ? "" : ", cut short"));
            return;
        }
        if (!complete) {
            report_("printout written to " + path_.string() + ", cut short; no preview");
            return;
        }
        const auto preview = std::filesystem::path(path_).replace_extension(".png");
        std::string error;
        if (writePreview(preview, error))
            report_("printout written to " + path_.string() + ", its preview to " + preview.string());
        else
            report_("printout written to " + path_.string() + "; preview: " + error);
    }

  private:
    std::string failure(int error) override {
        return "printer file " + path_.string() + ": " + errorText(error) + " after " +
               std::to_string(written()) + " bytes; the printout is cut short";
    }
    bool writePreview(const std::filesystem::path& preview, std::string& error) const {
        std::ifstream in(path_, std::ios::binary);
        const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
        const PrintedPageResult page = interpretPrinterStream(stream);
        if (!page.page) {
            error = page.error;
            return false;
        }
        return writePrintedPagePng(preview, *page.page, error);
    }
    std::filesystem::path path_;
    bool newFile_;
};

// Commands not yet ended when their printout was finished, reaped later.
struct ChildList {
    std::vector<pid_t> running;
    void reap() {
        std::erase_if(running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    }
};

class CommandSink : public DescriptorSink {
  public:
    CommandSink(int fd, pid_t pid, std::string command, std::shared_ptr<ChildList> children, Report report)
        : DescriptorSink(fd, std::move(report)), pid_(pid), command_(std::move(command)),
          children_(std::move(children)) {}

    void finish(bool) override {
        closeDescriptor(); // the command sees the end of its input
        // A printing command ends soon after its input does; one that does not is left to run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (done < 0 && errno != EINTR) return;
            if (std::chrono::steady_clock::now() > deadline) {
                report_("printer command '" + command_ + "' still runs; its end is not waited for");
                children_->running.push_back(pid_);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            report_("printer command '" + command_ + "' ended with status " +
                    std::to_string(WEXITSTATUS(status)));
        else if (WIFSIGNALED(status))
            report_("printer command '" + command_ + "' ended by signal " + std::to_string(WTERMSIG(status)));
    }

  private:
    // A command that has ended makes the write fail instead of raising
    // SIGPIPE: the signal is held back for this write and, when it came,
    // taken before anyone else sees it.
    ssize_t send(std::span<const uint8_t> bytes) override {
        sigset_t pipeSignal, before;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        const int writeError = errno;
        if (n < 0 && writeError == EPIPE) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        errno = writeError;
        return n;
    }
    // What the command read: what was written less what is still in the pipe.
    std::size_t taken() const {
        int unread = 0;
        if (::ioctl(fd_, FIONREAD, &unread) != 0 || unread < 0) return written();
        return written() - std::min(written(), static_cast<std::size_t>(unread));
    }
    std::string failure(int error) override {
        return "printer command '" + command_ + "' stopped taking bytes after " + std::to_string(taken()) +
               " (" + errorText(error) + "); the printout is cut short";
    }
    pid_t pid_;
    std::string command_;
    std::shared_ptr<ChildList> children_;
};

std::unique_ptr<PrinterSink> openAppended(const std::string& path, const Report& report,
                                          std::string& message) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        message = "printer " + path + ": " + errorText(errno) + "; nothing printed";
        return nullptr;
    }
    return std::make_unique<FileSink>(fd, path, false, report);
}

std::unique_ptr<PrinterSink> openNewFile(const std::filesystem::path& folder, const Report& report,
                                         std::string& message) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "MIRAVELT-%Y%m%d-%H%M%S", &local);
    // Two printouts in one second get -2, -3, ... after the time.
    for (int n = 1; n < 100; ++n) {
        const std::string name = std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".PRN";
        const auto path = folder / name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::make_unique<FileSink>(fd, path, true, report);
        if (errno != EEXIST) {
            message = "printer file " + path.string() + ": " + errorText(errno) + "; nothing printed";
            return nullptr;
        }
    }
    message = "printer files " + std::string(stamp) + "*.PRN: too many in one second; nothing printed";
    return nullptr;
}

std::unique_ptr<PrinterSink> startCommand(const std::string& command,
                                          const std::shared_ptr<ChildList>& children, const Report& report,
                                          std::string& message) {
    children->reap();
    // A pipe: what the command has not read yet stays countable in it, also
    // once the command has ended. ends[0] is the command's, ends[1] ours.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        message = "printer command: " + errorText(errno) + "; nothing printed";
        return nullptr;
    }
    // A small buffer, so that a command that stops reading is noticed soon.
    ::fcntl(ends[1], F_SETPIPE_SZ, 8192);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    // The command starts with every signal at its default and none blocked.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (spawned != 0) {
        ::close(ends[1]);
        message =
            "printer command '" + command + "' cannot start: " + errorText(spawned) + "; nothing printed";
        return nullptr;
    }
    return std::make_unique<CommandSink>(ends[1], pid, command, children, report);
}

} // namespace

std::optional<PrinterSetting> parsePrinterSetting(std::string_view text, std::string& error) {
    if (text == "none") return PrinterSetting{PrinterSetting::Kind::None, {}, {}};
    if (text.starts_with('|')) {
        if (text.find_first_not_of(' ', 1) == std::string_view::npos) {
            error = "--printer '|COMMAND' needs a command after the bar";
            return std::nullopt;
        }
        return PrinterSetting{PrinterSetting::Kind::Command, std::string(text.substr(1)), {}};
    }
    if (text.empty()) {
        error = "--printer needs a path, '|COMMAND' or none";
        return std::nullopt;
    }
    return PrinterSetting{PrinterSetting::Kind::AppendFile, std::string(text), {}};
}

PrinterSinkFactory printerSinkFactory(const PrinterSetting& setting, Report report) {
    if (!report) report = reportOnStandardError;
    switch (setting.kind) {
    case PrinterSetting::Kind::None:
        return [](std::string& message) -> std::unique_ptr<PrinterSink> {
            message = "no printer (--printer none); nothing printed";
            return nullptr;
        };
    case PrinterSetting::Kind::AppendFile:
        return [path = setting.target, report](std::string& message) {
            return openAppended(path, report, message);
        };
    case PrinterSetting::Kind::Command:
        return [command = setting.target, children = std::make_shared<ChildList>(),
                report](std::string& message) { return startCommand(command, children, report, message); };
    case PrinterSetting::Kind::NewFile:
        break;
    }
    return [folder = setting.folder, report](std::string& message) {
        return openNewFile(folder, report, message);
    };
}

} // namespace miravelt
