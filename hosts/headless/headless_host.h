#pragma once
// Runs the program with its input from a script and no window.

#include "app/program.h"
#include "hosts/headless/script.h"
#include "platform/host/host_files.h"
#include "platform/machine.h"
#include "platform/video/screen_renderer.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace miravelt {

struct HeadlessOptions {
    // The display file and its marks file: a dump or screenshot naming one (or a link to it) is refused.
    std::optional<FileIdentity> displayFile;
    std::optional<FileIdentity> marksFile;
};

class HeadlessHost : public InputHost {
  public:
    HeadlessHost(std::vector<ScriptItem> items, HeadlessOptions options, PictureHistory* history = nullptr)
        : items_(std::move(items)), options_(options), history_(history) {}

    // Input arrives only when the program waits: one key or one mouse line at a time.
    void waitForInput(Machine& machine) override;
    // Only typed-ahead keys arrive without a wait.
    void pollInput(Machine& machine) override;
    // The rest of a mouse packet comes with the script's lines; false when the
    // script has no more before its end or its kill while keys are unread.
    bool waitForPacketRest(Machine& machine) override;

    bool outputFailed() const { return outputFailed_; }

  private:
    // A look without a wait (poll) counts down a polls line; a wait skips it.
    bool deliverTypeahead(Machine& machine, bool poll);
    void writeOutput(Machine& machine, const ScriptItem& item);
    bool keysUnread(Machine& machine);
    // The next press of the key run at next_, moving on when the run is used up.
    uint16_t takePress(uint32_t count, uint16_t code);

    std::vector<ScriptItem> items_;
    HeadlessOptions options_;
    PictureHistory* history_;
    std::size_t next_ = 0;
    uint32_t pressesTaken_ = 0; // of the key run at next_
    int pollsSeen_ = 0;         // of the polls line at next_
    bool outputFailed_ = false;
    bool packetGivenUp_ = false;
};

// Runs the program on the machine with the script's input; gives the exit status.
int runHeadless(Machine& machine, std::vector<ScriptItem> items, const ProgramStart& start = {},
                HeadlessOptions options = {});

} // namespace miravelt
