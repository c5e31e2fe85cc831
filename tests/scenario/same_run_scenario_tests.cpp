// The same script, display file and options give the same run: the same
// picture, printer bytes, dumps and end, however fast the printer takes its
// bytes or the serial line brings them, and however loaded the machine is.
// Each script runs 20 times side by side.

#include "output/print_rig.h"
#include "platform/video/display_memory.h"
#include "platform/video/marks_record.h"
#include "soak/soak_script.h"
#include "support/scenario.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

constexpr int Runs = 20;

struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> args;
    Bytes picture = test::patternedDisplay();
    // Bytes the host line behind serial port 2 (a FIFO) holds before the run.
    Bytes serial{};
};

// What a run leaves: its end and every file of its folder but the script's own.
struct Outcome {
    int status = -1;
    std::map<std::string, Bytes> files;
    bool operator==(const Outcome&) const = default;
};

Outcome runOnce(const Case& c) {
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", c.picture);
    std::vector<std::string> args = c.args;
    int line = -1;
    if (!c.serial.empty()) {
        const auto fifo = dir / "line";
        if (mkfifo(fifo.c_str(), 0600) != 0) return {};
        // Held open for reading and writing, so that the bytes wait in it for the program.
        line = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        if (line < 0 ||
            write(line, c.serial.data(), c.serial.size()) != static_cast<ssize_t>(c.serial.size()))
            return {};
        args.insert(args.end(), {"--serial", "2=" + fifo.string(), "--mouse", "2"});
    }
    Outcome out;
    out.status = test::runScript(dir, c.script, args).status;
    if (line >= 0) close(line);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "run.script" || name == "stderr.txt") continue;
        Bytes bytes = readBytes(entry.path());
        // The marks file names the display file it belongs to by device and inode.
        if (name.ends_with(".marks") && bytes.size() >= MarksCheckpointOffset)
            std::fill(bytes.begin() + MarksDeviceOffset, bytes.begin() + MarksCheckpointOffset, 0);
        out.files[name] = std::move(bytes);
    }
    return out;
}

std::string describe(const Outcome& a, const Outcome& b) {
    if (a.status != b.status)
        return "status " + std::to_string(a.status) + " and " + std::to_string(b.status);
    for (const auto& [name, bytes] : a.files) {
        const auto other = b.files.find(name);
        if (other == b.files.end()) return name + " left by one run only";
        if (other->second != bytes)
            return name + ": " + std::to_string(bytes.size()) + " and " +
                   std::to_string(other->second.size()) + " bytes";
    }
    return "a file left by one run only";
}

TEST(SameRunScenario, EachScriptGivesTheSameRunTwentyTimes) {
    const std::string drawing = "key Enter\ntype LS\nkey Insert Right*8 Down*5 Enter Esc Esc\n"
                                "type CC\nkey Left*20 Right*4 Enter Esc Esc\n";
    const std::string fill = "type PR\nkey Down*3 Enter\n";
    // A packet, the start of one cut short by keys, its rest, then a whole one more.
    const Bytes serial = {0x87, 5, 0, 5, 0, 0x87, 9, 0, 9, 0, 0x83, 0, 0, 0, 0};
    const soak::SoakSession session =
        soak::soakSession(2, 2828, soak::soakSessionLengths(2, 10'000'000).at(2828));
    const Case cases[] = {
        // The command starts reading late, so that the printer is often full meanwhile.
        {"a printout stopped by a key at band 30, to a command slow to read",
         "key Enter\ntype D\ntype U\npolls 30\ntypeahead Esc\ndump after.mem\n",
         {"--printer", "|sleep 0.05; cat > printed.prn"}},
        {"a whole sideways printout to a command slow to read",
         "key Enter\ntype DS\ndump after.mem\n",
         {"--printer", "|sleep 0.05; cat > printed.prn"}},
        {"a fill stopped by a key after 40 looks",
         drawing + fill + "polls 40\ntypeahead Esc\ndump after.mem\n",
         {}},
        {"serial packets cut short by keys",
         "key Enter\nserial 2 5\nserial 2 2\nkey Right Left\nserial 2 3\n"
         "key Down\nserial 2 5\ndump after.mem\nkey Enter\n",
         {},
         test::patternedDisplay(),
         serial},
        {"a kill in the middle of a fill", drawing + fill + "polls 40\nkill\n", {}},
        {"the soak's session 2828 of seed 2",
         session.script,
         {"--mouse", "1", "--undo", "--printer", "printout.prn"},
         session.picture},
    };
    for (const Case& c : cases) {
        std::vector<std::future<Outcome>> runs;
        for (int i = 0; i < Runs; ++i) runs.push_back(std::async(std::launch::async, runOnce, std::cref(c)));
        std::vector<Outcome> outcomes;
        for (auto& run : runs) outcomes.push_back(run.get());
        ASSERT_FALSE(outcomes[0].files.empty()) << c.what;
        for (int i = 1; i < Runs; ++i)
            EXPECT_TRUE(outcomes[i] == outcomes[0])
                << c.what << ", run " << i << ": " << describe(outcomes[0], outcomes[i]);
    }
}

// With the printer full for a while (its command reads nothing for 0.1 s,
// and takes some 16 KB meanwhile), the key still stops the printout after
// band 60: a wait for room takes none of the script's looks.
TEST(SameRunScenario, APrinterFullForAWhileIsStoppedAtTheBandTheScriptSays) {
    ScratchDir dir;
    Bytes picture = test::patternedDisplay();
    test::writeBytes(dir / "display.mem", picture);
    const auto run = test::runScript(dir, "key Enter\ntype D\ntype S\npolls 60\ntypeahead Esc\n",
                                     {"--printer", "|sleep 0.1; cat > printed.prn"});
    ASSERT_EQ(run.status, 0) << run.err;
    const DisplayMemory display(picture);
    EXPECT_EQ(readBytes(dir / "printed.prn"),
              test::expectedPrintout(display, PrintOrientation::Sideways, 0, false, 61));
}

} // namespace
} // namespace miravelt
