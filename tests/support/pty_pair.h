#pragma once
// A pseudo-terminal pair for tests of host serial lines: the test writes to
// the master what a mouse would send; the program reads the slave.

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace miravelt::test {

class PtyPair {
  public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* name = ptsname(master_);
        if (!name) return;
        slaveName_ = name;
        // Held open and raw from the start, so that bytes written before the
        // program opens the slave reach it unchanged (no line editing, no echo).
        slave_ = open(name, O_RDWR | O_NOCTTY);
        termios t{};
        if (slave_ < 0 || tcgetattr(slave_, &t) != 0) return;
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
    ~PtyPair() {
        closeMaster();
        if (slave_ >= 0) close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0 && !slaveName_.empty(); }
    const std::string& slaveName() const { return slaveName_; }
    int slave() const { return slave_; }

    bool send(const std::vector<uint8_t>& bytes) {
        return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // The other side hangs up: the line closes.
    void closeMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    // The test's own hold on the slave; the program keeps its own.
    void closeSlave() {
        if (slave_ >= 0) close(slave_);
        slave_ = -1;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
};

} // namespace miravelt::test
