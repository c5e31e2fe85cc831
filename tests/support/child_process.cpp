/*
 * Starts a command with fork and exec, feeds it through a pipe, polls /proc for its signal
 * handlers and reaps it with its status, peak memory and error text. The constructor sets pid_ and
 * input_, which the other methods work on. finish() closes the pipe, waits and resets pid_, so a
 * later call or the destructor finds no child to reap. runProgram stands apart from the class: it
 * spawns a command, waits for it and gives back only a number.
 */
#include "support/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace miravelt::test {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& folder,
                           const std::vector<std::string>& environment)
    : errPath_(folder / "child-stderr.txt") {
    int fds[2];
    // O_CLOEXEC closes both original ends in the child at exec, while the copy dup2 makes on
    // standard input stays open. If the child kept the write end, closeInput() could never give it
    // end of input.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // A child that is gone must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    // Everything the child needs is made before the fork.
    std::vector<char*> argv, envp;
    // The pointers refer to the strings of args and env, so env must be complete before they are
    // taken and unchanged until the exec.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string errPath = errPath_.string(), folderPath = folder.string();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[0], STDIN_FILENO);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        const int out = open("/dev/null", O_WRONLY);
        dup2(out, STDOUT_FILENO);
        if (chdir(folderPath.c_str()) != 0) _exit(127);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[0]);
    input_ = fds[1];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        finish();
    }
    // After a failed fork finish() is not called and the pipe is still open here; after a finished
    // child this does nothing.
    closeInput();
}

void ChildProcess::writeInput(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(input_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // An error such as EPIPE, from a child that is gone, drops the rest of the text without a
        // report.
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void ChildProcess::closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

namespace {
// The SigCgt mask of /proc/PID/status ("SigCgt:\t0000000000004002"): bit n - 1 for signal n.
unsigned long long caughtSignals(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}
} // namespace

bool ChildProcess::waitUntilItCatches(int signal) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        // Signal 15 is bit 14, or 0x4000. An unreadable status file counts as no signal caught, so
        // the loop goes on to its time limit.
        if (caughtSignals(pid_) & (1ull << (signal - 1))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

ChildEnd ChildProcess::finish() {
    ChildEnd end;
    if (pid_ <= 0) return end;
    // A child that reads to the end of its input ends only once the pipe is closed; waiting first
    // would block both sides.
    closeInput();
    int status = 0;
    struct rusage usage {};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may go to another process, so it must not be signalled again.
    pid_ = -1;
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.peakKilobytes = usage.ru_maxrss;
    std::ifstream err(errPath_);
    std::stringstream text;
    text << err.rdbuf();
    end.err = text.str();
    return end;
}

int runProgram(const std::vector<std::string>& args, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? "/dev/null" : output.string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so any value but 0 means that no child was
    // started.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace miravelt::test
