// The checkpoint the marks record keeps from one pass of marks to the next:
// in the program itself, run on scripts that change the picture in every way
// a command can, what a kill at each wait for input would leave the next
// start is the same as with a checkpoint copied afresh at every first mark.
// A way of writing the picture that left the count of changes alone would
// leave an old checkpoint there, and a kill would put back a picture
// without the user's latest work.

#include "app/program.h"
#include "files/picture_format.h"
#include "hosts/headless/headless_host.h"
#include "platform/host/posix_folder.h"
#include "platform/memory/memory_folder.h"
#include "platform/video/marks_record.h"
#include "soak/soak_script.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace miravelt {
namespace {

const std::filesystem::path DataFolder = MIRAVELT_SOURCE_DATA_DIR;

uint64_t hashOf(std::span<const uint8_t> bytes, uint64_t h = 1469598103934665603ull) {
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The script's host, noting at every wait what a start after a kill there
// would find in the planes.
class WatchingHost : public InputHost {
  public:
    explicit WatchingHost(std::vector<ScriptItem> items) : script_(std::move(items), {}) {}
    void waitForInput(Machine& machine) override {
        note(machine);
        script_.waitForInput(machine);
    }
    void pollInput(Machine& machine) override { script_.pollInput(machine); }
    bool waitForPacketRest(Machine& machine) override {
        note(machine);
        return script_.waitForPacketRest(machine);
    }
    const std::vector<uint64_t>& seen() const { return seen_; }

  private:
    void note(Machine& machine) {
        std::vector<uint8_t> display(machine.display.bytes().begin(), machine.display.bytes().end());
        std::vector<uint8_t> record(machine.marks.bytes().begin(), machine.marks.bytes().end());
        std::string problem;
        recoverPicture(display, record, problem);
        uint64_t h = hashOf({});
        for (std::size_t p = 0; p < 3; ++p)
            h = hashOf(std::span(display).subspan(p * PlaneWindowBytes, CanvasBytes), h);
        seen_.push_back(h);
    }
    HeadlessHost script_;
    std::vector<uint64_t> seen_;
};

class DiscardingSink : public PrinterSink {
  public:
    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string&) override {
        taken = bytes.size();
        return Outcome::Taken;
    }
    PrinterNotice finish(bool) override { return {}; }
};

struct Watched {
    std::vector<uint64_t> seen;
    uint64_t copies = 0;
    std::vector<uint8_t> planesAtEnd;
};

// A file for drive C: before the run.
struct DriveFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

Watched watch(const std::string& script, std::vector<uint8_t> picture, bool keep,
              const std::vector<DriveFile>& files) {
    ParsedScript parsed = parseScript(script);
    EXPECT_FALSE(parsed.error) << parsed.error->message;
    MemoryFolder driveC;
    for (const DriveFile& f : files) driveC.putFile(f.name, f.bytes);
    picture.resize(DisplayMemoryBytes);
    MachineConfig config;
    config.displayBytes = picture;
    config.programData = openPosixFolder(DataFolder);
    config.drives[DriveC] = std::make_shared<MemoryFolder>(driveC);
    config.textOutput = [](const std::string&) {};
    config.problemOutput = [](const std::string&) {};
    config.printerReport = [](const PrinterNotice&) {};
    config.printer = [](PrinterNotice&) -> std::unique_ptr<PrinterSink> {
        return std::make_unique<DiscardingSink>();
    };
    Machine machine(config);
    machine.marks.keepCheckpoints(keep);
    WatchingHost host(std::move(parsed.items));
    machine.attachHost(&host);
    ProgramStart start;
    start.mousePort = 1;
    start.undo = true;
    runProgram(machine, start);
    machine.attachHost(nullptr);
    const auto bytes = machine.display.bytes();
    return {host.seen(),
            machine.marks.checkpointsCopied(),
            {bytes.begin(), bytes.begin() + 3 * PlaneWindowBytes}};
}

struct Compared {
    uint64_t keptCopies, freshCopies;
    std::vector<uint8_t> planesAtEnd;
};

// Runs the script twice, keeping checkpoints and copying each afresh; the
// kills must find the same picture at every wait.
Compared expectKillsFindTheSame(const std::string& what, const std::string& script,
                                const std::vector<uint8_t>& picture,
                                const std::vector<DriveFile>& files = {}) {
    const Watched kept = watch(script, picture, true, files);
    const Watched fresh = watch(script, picture, false, files);
    EXPECT_EQ(kept.planesAtEnd, fresh.planesAtEnd) << what;
    EXPECT_EQ(kept.seen.size(), fresh.seen.size()) << what;
    for (std::size_t i = 0; i < kept.seen.size() && i < fresh.seen.size(); ++i)
        if (kept.seen[i] != fresh.seen[i]) {
            ADD_FAILURE() << what << ": a kill at wait " << i << " of " << kept.seen.size()
                          << " would put back another picture";
            break;
        }
    return {kept.copies, fresh.copies, kept.planesAtEnd};
}

std::vector<uint8_t> planesOf(const std::vector<uint8_t>& display) {
    return {display.begin(), display.begin() + 3 * PlaneWindowBytes};
}

struct ChangeCase {
    const char* what;
    std::string script; // after the banner's key; each ends with a key that brings the cursor back
};

TEST(MarksRecord, EveryWayOfChangingThePictureReachesTheCheckpointAKillFinds) {
    const std::string line = "type LS\nkey Insert Right*5 Down*3 Enter Esc Esc\n";
    const ChangeCase cases[] = {
        {"a line", line + "key Right*3\n"},
        {"freehand", "type LF\nkey Insert Right*5 Down*3 Left*2 Enter Esc Esc\nkey Up*2\n"},
        {"a circle", "type CC\nkey Right*8 Enter Esc Esc\nkey Left*2\n"},
        {"a fill", line + "type CC\nkey Left*20 Right*4 Enter Esc Esc\ntype PR\nkey Down*3 Enter Esc Esc\n"
                          "key Right\n"},
        {"a block copied", "type BC\nkey Insert Right*9 Down*4 Enter Right*30 Enter Esc Esc Esc\nkey Down\n"},
        {"a block moved", "type BM\nkey Insert Right*9 Down*4 Enter Right*30 Enter Esc Esc Esc\nkey Down\n"},
        {"a block filled", "type 3BF\nkey Insert Right*9 Down*4 Enter Esc Esc Esc\nkey Down\n"},
        {"Scale", "type BSE\nkey Enter Esc\ntype S\nkey Down Enter Esc Esc Esc\nkey Right\n"},
        {"Rotate",
         "type BRC\nkey Enter Enter Esc\ntype L\nkey Down Enter Esc\ntype U\nkey Down Enter Esc Esc Esc\n"
         "key Right\n"},
        {"Transpose", "type BTH\nkey Enter Esc\ntype V\nkey Down Enter Esc Esc Esc\nkey Right\n"},
        {"Boolean", "type 6BBA\nkey Enter Esc\ntype X\nkey Down Enter Esc Esc Esc\nkey Right\n"},
        {"Palette", "type 2BP5\nkey Enter Esc Esc Esc\nkey Right\n"},
        {"an erased block and plane", "type EB\nkey Enter Esc\ntype SRB\nkey Esc Esc\nkey Right\n"},
        {"all erased", "type ESA\nkey Right\n"},
        {"an undo", line + "key F1 Down F1 Down\n"},
        {"a zoom pixel edit", "type Z\nkey Enter FineLeft Enter FineDown Enter Esc Esc Esc\nkey Right\n"},
        {"text", "type TF\nkey Right*7 Enter\ntype I\ntype Hello\nkey Enter Enter Esc Esc Esc\nkey Right\n"},
        {"a line under the temporary grid", "type GT\nkey Enter Esc Esc\n" + line + "key Right\n"},
        {"a picture loaded", "type FPL\nkey Enter Esc Esc Esc\nkey Right\n"},
    };
    std::vector<uint8_t> noise(DisplayMemoryBytes);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    const std::vector<DriveFile> files = {
        {"A.PIC", encodePictureBytes(
                      {std::span<const uint8_t>(noise).subspan(0, PlaneWindowBytes),
                       std::span<const uint8_t>(noise).subspan(PlaneWindowBytes, PlaneWindowBytes),
                       std::span<const uint8_t>(noise).subspan(2 * PlaneWindowBytes, PlaneWindowBytes)})}};
    const auto picture = test::patternedDisplay();
    for (const ChangeCase& c : cases) {
        const Compared run = expectKillsFindTheSame(c.what, "key Enter\n" + c.script, picture, files);
        // The script did change the picture, and some checkpoints were kept.
        EXPECT_NE(run.planesAtEnd, planesOf(picture)) << c.what;
        EXPECT_LT(run.keptCopies, run.freshCopies) << c.what;
    }
}

TEST(MarksRecord, SeededRandomSessionsLeaveEveryKillTheSamePicture) {
    for (uint64_t index = 0; index < 8; ++index) {
        const soak::SoakSession session = soak::soakSession(5, index, 1500);
        const Compared run =
            expectKillsFindTheSame("session " + std::to_string(index), session.script, session.picture);
        EXPECT_LE(run.keptCopies, run.freshCopies);
    }
}

TEST(MarksRecord, CursorStepsAloneCopyTheCheckpointOnce) {
    const Compared run = expectKillsFindTheSame("cursor steps", "key Enter Right*40 Down*20 Left*10 Up*5\n",
                                                test::patternedDisplay());
    EXPECT_GT(run.freshCopies, 70u);
    EXPECT_LE(run.keptCopies, 2u);
}

} // namespace
} // namespace miravelt
