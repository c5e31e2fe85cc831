#pragma once
// The built program (or any command) as a child process that a test can
// signal, feed through a pipe and measure.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace miravelt::test {

struct ChildEnd {
    int exitStatus = -1; // -1 when it ended by a signal
    int signal = 0;      // the signal that ended it, 0 when it exited
    long peakKilobytes = 0;
    std::string err; // what it wrote on standard error
};

class ChildProcess {
  public:
    // Starts `args` (args[0] found on PATH) in `folder` with `environment`
    // added ("NAME=value"); standard input is a pipe the test writes into.
    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& folder,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    void writeInput(const std::string& text);
    void closeInput();
    // True once the child catches the signal, waiting up to a generous limit
    // for it to get there.
    bool waitUntilItCatches(int signal);
    ChildEnd finish();

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::filesystem::path errPath_;
};

inline std::string programPath() { return MIRAVELT_BINARY; }

// Runs a program (found on PATH) with its arguments, without a shell, its
// standard output into `output` (or nowhere); its exit status, -1 when it
// cannot start or is killed.
int runProgram(const std::vector<std::string>& args, const std::filesystem::path& output = {});

} // namespace miravelt::test
