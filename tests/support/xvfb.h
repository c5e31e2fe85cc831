#pragma once
// An X server of a test's own (Xvfb), on a display number it chooses itself.

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace miravelt::test {

class Xvfb {
  public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH; `extra` more of its options.
    explicit Xvfb(const std::string& screen = "1024x768x24", const std::vector<std::string>& extra = {}) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        std::vector<std::string> words = {"Xvfb", "-displayfd", "3",         "-screen",
                                          "0",    screen,       "-nolisten", "tcp"};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ready[1], 3);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execvp("Xvfb", argv.data());
            _exit(127);
        }
        ::close(ready[1]);
        // Xvfb writes its display number once it takes clients.
        std::string number;
        pollfd waiting{ready[0], POLLIN, 0};
        char c = 0;
        while (::poll(&waiting, 1, 15000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    // Empty when the server did not start.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace miravelt::test
