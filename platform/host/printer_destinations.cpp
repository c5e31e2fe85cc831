/*
 * Turns the text of --printer into a setting, and a setting into a factory that gives a sink for a
 * printout, or else a null pointer and a filled refusal. Files and shell commands are served here
 * by sinks over a file descriptor, while CUPS and PDF printouts are passed on to other code. A
 * sink takes bytes through write, which may stop early when there is no room; finish then closes
 * the descriptor and words the notice. The commands of one factory share a list of processes still
 * to be reaped.
 */
#include "platform/host/printer_destinations.h"

#include "platform/host/cups_printer.h"
#include "platform/host/page_sink.h"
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

std::string errorText(int error) { return std::strerror(error); }

// A descriptor opened without blocking: a full device or pipe says so instead
// of holding the program up.
class DescriptorSink : public PrinterSink {
  public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    ~DescriptorSink() override { closeDescriptor(); }

    // Sends until all bytes are gone or the descriptor refuses more. taken counts what went out
    // whatever the outcome: of 10000 bytes with 6000 accepted before EAGAIN it is 6000 with Full,
    // and the rest has to be offered again.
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
            // A write that takes nothing without an error counts as a full disk; trying again
            // could loop for ever.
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
        // Forgotten even when close fails: the descriptor is given up by then, and the
        // destructor's second call must find nothing to close.
        fd_ = -1;
        return result == 0;
    }
    std::size_t written() const { return written_; }
    int fd_;

  private:
    std::size_t written_ = 0;
};

class FileSink : public DescriptorSink {
  public:
    FileSink(int fd, std::filesystem::path path, bool newFile)
        : DescriptorSink(fd), path_(std::move(path)), newFile_(newFile) {}

    // Closes first, because a write error may only show at close and the preview reads the
    // finished file. A printout that was appended gets no preview, as its file may hold earlier
    // ones or be a device; a new file cut short gets none either.
    PrinterNotice finish(bool complete) override {
        // A new file is named by its name alone, a file given by the path as given.
        const std::string where = newFile_ ? path_.filename().string() : path_.string();
        const std::string shortly = complete ? "" : ", cut short";
        if (!closeDescriptor())
            return {"printer file " + path_.string() + ": " + errorText(errno),
                    "Printout to " + where + " failed"};
        if (!newFile_)
            return {"printout appended to " + path_.string() + shortly, "Printed to " + where + shortly};
        if (!complete)
            return {"printout written to " + path_.string() + ", cut short; no preview",
                    "Printed to " + where + shortly};
        const auto preview = std::filesystem::path(path_).replace_extension(".png");
        std::string error;
        if (writePreview(preview, error))
            return {"printout written to " + path_.string() + ", its preview to " + preview.string(),
                    "Printed to " + where};
        return {"printout written to " + path_.string() + "; preview: " + error, "Printed to " + where};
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
    // waitpid gives 0 while a command runs, so that one stays; its pid means it was reaped just
    // now, and -1 that there is nothing left to wait for. Both are dropped from the list.
    void reap() {
        std::erase_if(running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    }
};

class CommandSink : public DescriptorSink {
  public:
    CommandSink(int fd, pid_t pid, std::string command, std::shared_ptr<ChildList> children)
        : DescriptorSink(fd), pid_(pid), command_(std::move(command)), children_(std::move(children)) {}

    // Polls for the end of the command every 5 milliseconds instead of blocking in waitpid, so
    // that a command that hangs costs about 3 seconds and no more.
    PrinterNotice finish(bool complete) override {
        closeDescriptor(); // the command sees the end of its input
        const std::string printed = "Printed through '" + command_ + "'" + (complete ? "" : ", cut short");
        // A printing command ends soon after its input does; one that does not is left to run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            // Without a child to wait for there is no status to judge by, so the printout counts
            // as printed. An interrupted call goes round again.
            if (done < 0 && errno != EINTR) return {{}, printed};
            if (std::chrono::steady_clock::now() > deadline) {
                // Left to the reap of a later startCommand; otherwise it would stay a zombie after
                // its end.
                children_->running.push_back(pid_);
                return {"printer command '" + command_ + "' still runs; its end is not waited for", printed};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The shell answers 127 for a command it cannot find, so a mistyped name shows up here as
        // status 127 and not when the command is started.
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            return {"printer command '" + command_ + "' ended with status " +
                        std::to_string(WEXITSTATUS(status)),
                    "Printer command failed (status " + std::to_string(WEXITSTATUS(status)) + ")"};
        if (WIFSIGNALED(status))
            return {"printer command '" + command_ + "' ended by signal " + std::to_string(WTERMSIG(status)),
                    "Printer command failed (signal " + std::to_string(WTERMSIG(status)) + ")"};
        return {{}, printed};
    }

  private:
    // A command that has ended makes the write fail instead of raising
    // SIGPIPE: the signal is held back for this write and, when it came,
    // taken before anyone else sees it.
    ssize_t send(std::span<const uint8_t> bytes) override {
        // The mask is changed for this thread alone, and a SIGPIPE raised by write goes to the
        // writing thread, so the signal waits here.
        sigset_t pipeSignal, before;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        // Kept because the calls below may change errno, and write decides by it between Full,
        // Failed and another try.
        const int writeError = errno;
        if (n < 0 && writeError == EPIPE) {
            const timespec now{0, 0};
            // The zero timeout makes this a look, not a wait: it takes a pending SIGPIPE or
            // returns at once. It has to come before the old mask is restored, or the signal would
            // be delivered then.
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
        // With 10000 bytes written and 4096 unread the command took 5904. The min keeps the
        // unsigned difference from wrapping below zero.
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

// O_NONBLOCK matters already at the open: a FIFO that nobody reads is refused with ENXIO instead
// of stopping the program until a reader comes.
std::unique_ptr<PrinterSink> openAppended(const std::string& path, PrinterNotice& refusal) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        refusal = {"printer " + path + ": " + errorText(errno) + "; nothing printed",
                   "Not printed: cannot open " + path};
        return nullptr;
    }
    return std::make_unique<FileSink>(fd, path, false);
}

std::unique_ptr<PrinterSink> openNewFile(const std::filesystem::path& folder, PrinterNotice& refusal) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "MIRAVELT-%Y%m%d-%H%M%S", &local);
    // Two printouts in one second get -2, -3, ... after the time.
    for (int n = 1; n < 100; ++n) {
        const std::string name = std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".PRN";
        const auto path = folder / name;
        // O_EXCL makes the test for an old file and the creation one step, so an earlier printout
        // is not overwritten, even when two programs print in the same second.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::make_unique<FileSink>(fd, path, true);
        if (errno != EEXIST) {
            refusal = {"printer file " + path.string() + ": " + errorText(errno) + "; nothing printed",
                       "Not printed: cannot make " + name};
            return nullptr;
        }
    }
    refusal = {"printer files " + std::string(stamp) + "*.PRN: too many in one second; nothing printed",
               "Not printed: too many printouts in one second"};
    return nullptr;
}

std::unique_ptr<PrinterSink>
startCommand(const std::string& command, const std::shared_ptr<ChildList>& children, PrinterNotice& refusal) {
    children->reap();
    // A pipe: what the command has not read yet stays countable in it, also
    // once the command has ended. ends[0] is the command's, ends[1] ours.
    int ends[2];
    // Close-on-exec on both ends keeps the writing end out of the command. If the command
    // inherited it, its own copy would hold the pipe open and it would not see the end of its
    // input.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        refusal = {"printer command: " + errorText(errno) + "; nothing printed",
                   "Not printed: the printer command cannot start"};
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
    // Our copy of the reading end is closed by now, so that a write fails with EPIPE once the
    // command has gone. posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        ::close(ends[1]);
        refusal = {"printer command '" + command + "' cannot start: " + errorText(spawned) +
                       "; nothing printed",
                   "Not printed: the printer command cannot start"};
        return nullptr;
    }
    return std::make_unique<CommandSink>(ends[1], pid, command, children);
}

// A path that names a PDF file: FILE.pdf in any case.
bool namesPdf(std::string_view text) {
    // A name needs at least one character before the ending, so .pdf alone is an ordinary path; so
    // is dir/.pdf, by the test for the slash below.
    if (text.size() < 5) return false;
    std::string ending(text.substr(text.size() - 4));
    for (char& c : ending) c = static_cast<char>(c | 0x20);
    return ending == ".pdf" && text[text.size() - 5] != '/';
}

} // namespace

// Fixed words are tried first, then the prefixes, and what is left is a path. A file that is
// itself called none or cups can be given as ./none or ./cups.
std::optional<PrinterSetting> parsePrinterSetting(std::string_view text, std::string& error) {
    using Kind = PrinterSetting::Kind;
    if (text == "none") return PrinterSetting{Kind::None, {}, {}, {}};
    if (text == "auto") return PrinterSetting{Kind::Auto, {}, {}, {}};
    if (text == "cups") return PrinterSetting{Kind::Cups, {}, {}, {}};
    if (text.starts_with("cups:")) {
        const std::string_view queue = text.substr(5);
        // CUPS names a queue with printable characters other than space, / (an instance follows it), # and \.
        const bool printable = std::all_of(queue.begin(), queue.end(), [](char c) { return c > ' ' && c != 0x7F; });
        const std::size_t slash = queue.find('/');
        // One slash with text on both sides is allowed: office/draft passes, while /draft, office/
        // and a/b/c do not. Without a slash, slash + 1 wraps round to 0, which cannot be the size
        // of a queue name that is not empty, and the last search finds nothing.
        if (queue.empty() || !printable || queue.find_first_of("#\\") != std::string_view::npos ||
            slash == 0 || slash + 1 == queue.size() || queue.find('/', slash + 1) != std::string_view::npos) {
            error = "--printer cups:QUEUE needs the name of a CUPS queue, as lpstat -p lists them";
            return std::nullopt;
        }
        return PrinterSetting{Kind::Cups, std::string(queue), {}, {}};
    }
    if (text.starts_with('|')) {
        if (text.find_first_not_of(' ', 1) == std::string_view::npos) {
            error = "--printer '|COMMAND' needs a command after the bar";
            return std::nullopt;
        }
        return PrinterSetting{Kind::Command, std::string(text.substr(1)), {}, {}};
    }
    if (text.empty()) {
        error = "--printer needs a path, FILE.pdf, cups, cups:QUEUE, auto, '|COMMAND' or none";
        return std::nullopt;
    }
    return PrinterSetting{namesPdf(text) ? Kind::PdfFile : Kind::AppendFile, std::string(text), {}, {}};
}

PrinterSinkFactory printerSinkFactory(const PrinterSetting& setting) {
    using Kind = PrinterSetting::Kind;
    switch (setting.kind) {
    case Kind::None:
        return [](PrinterNotice& refusal) -> std::unique_ptr<PrinterSink> {
            refusal = {"no printer (--printer none); nothing printed",
                       "Not printed: no printer (--printer none)"};
            return nullptr;
        };
    case Kind::AppendFile:
        return [path = setting.target](PrinterNotice& refusal) { return openAppended(path, refusal); };
    case Kind::PdfFile:
        return pdfFileSinkFactory(setting.target);
    case Kind::Cups:
        return [queue = CupsQueue{setting.target, setting.cupsServer}](PrinterNotice& refusal) {
            CupsJobResult job = openCupsJob(queue);
            if (!job.sink) refusal = std::move(job.refusal);
            return std::move(job.sink);
        };
    case Kind::Auto:
        // Without CUPS or a default queue, files; a default queue that refuses the job is not available.
        return [queue = CupsQueue{{}, setting.cupsServer}, folder = setting.folder](PrinterNotice& refusal) {
            CupsJobResult job = openCupsJob(queue);
            if (job.sink) return std::move(job.sink);
            if (job.noQueue) return openNewFile(folder, refusal);
            refusal = std::move(job.refusal);
            // A typed null pointer: the returns of this lambda must all have one type, and a plain
            // nullptr would not fit.
            return std::unique_ptr<PrinterSink>{};
        };
    case Kind::Command:
        // The list is made once with the factory and shared by its commands, so that one printout
        // can reap what an earlier one left running.
        return [command = setting.target, children = std::make_shared<ChildList>()](PrinterNotice& refusal) {
            return startCommand(command, children, refusal);
        };
    case Kind::NewFile:
        break;
    }
    return [folder = setting.folder](PrinterNotice& refusal) { return openNewFile(folder, refusal); };
}

} // namespace miravelt
