#pragma once
// Runs the program with its input from a script and no window.

#include "core/program.h"
#include "hosts/headless/script.h"
#include "platform/machine.h"
#include "platform/screen_renderer.h"

#include <cstddef>
#include <vector>

namespace miravelt {

class HeadlessHost : public InputHost {
  public:
    explicit HeadlessHost(std::vector<ScriptItem> items) : items_(std::move(items)) {}

    // Input arrives only when the program waits: one key or one mouse line at a time.
    void waitForInput(Machine& machine) override;
    // Only typed-ahead keys arrive without a wait.
    void pollInput(Machine& machine) override;

    bool outputFailed() const { return outputFailed_; }

  private:
    // A look without a wait (poll) counts down a polls line; a wait skips it.
    bool deliverTypeahead(Machine& machine, bool poll);
    void writeOutput(Machine& machine, const ScriptItem& item);

    std::vector<ScriptItem> items_;
    std::size_t next_ = 0;
    int pollsSeen_ = 0; // of the polls line at next_
    bool outputFailed_ = false;
};

// Parses the script file, runs the program on the machine, gives the exit status.
int runHeadless(Machine& machine, std::vector<ScriptItem> items, const ProgramStart& start = {});

} // namespace miravelt
