// fuzz options: -max_len=4096
//
// A whole session: keys, mouse bursts, window-pointer packets, bytes of a
// host serial line, polls and typed-ahead keys (session_codec.h) from a
// black or seeded picture, through the headless host into the program, the
// mouse on port 1, undo on, printouts taken whole. After every event the
// cursor lies on the screen, the mouse queue is whole and the marks record
// says where the strip is; at the end, the picture a kill at the last wait
// would have left (put back from the record) is the picture of the clean end,
// so that no mark stays in the picture.

#include "app/command_table.h"
#include "app/program.h"
#include "core/context.h"
#include "display/strip_geometry.h"
#include "fuzz_support.h"
#include "hosts/headless/headless_host.h"
#include "platform/memory/memory_serial_lines.h"
#include "platform/video/marks_record.h"
#include "session_codec.h"

#include <cstring>
#include <vector>

using namespace miravelt;

namespace {

// Takes every byte at once.
class TakingSink : public PrinterSink {
  public:
    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string&) override {
        taken = bytes.size();
        return Outcome::Taken;
    }
    PrinterNotice finish(bool) override { return {}; }
};

struct Snapshot {
    std::vector<uint8_t> display;
    std::vector<uint8_t> marks;
};

FUZZ_CHECKER void checkEvent(const Context& ctx) {
    const Point c = ctx.input.cursor;
    FUZZ_CHECK(c.x >= 0 && c.x < CanvasWidth && c.y >= 0 && c.y < CanvasHeight);
    const MouseQueue& q = ctx.mouse.queue;
    FUZZ_CHECK(q.count <= MouseQueue::Capacity);
    FUZZ_CHECK((q.head + q.count) % MouseQueue::Capacity == q.tail);
    // Byte 11 of the record: the strip covers its rows; bytes 12 and 13 its first row.
    const auto record = ctx.machine.marks.bytes();
    const StripPositionKind strip = ctx.strip.stripPosition;
    FUZZ_CHECK(record[11] == (stripShown(strip) ? 1 : 0));
    if (stripShown(strip)) FUZZ_CHECK((record[12] | record[13] << 8) == stripGeometry(strip).stripFirstRow);
}

class CheckingHost : public HeadlessHost {
  public:
    CheckingHost(std::vector<ScriptItem> items, Snapshot& last)
        : HeadlessHost(std::move(items), {}), last_(last) {}
    void watch(const Context* ctx) { ctx_ = ctx; }

    void waitForInput(Machine& machine) override {
        if (ctx_) checkEvent(*ctx_);
        // The last wait: what a kill now would leave the next start.
        if (scriptDone() && machine.keyboardBuffer().empty()) {
            last_.display.assign(machine.display.bytes().begin(), machine.display.bytes().end());
            last_.marks.assign(machine.marks.bytes().begin(), machine.marks.bytes().end());
        }
        HeadlessHost::waitForInput(machine);
    }

  private:
    Snapshot& last_;
    const Context* ctx_ = nullptr;
};

// The picture rows of the three planes, without the strip's save area.
FUZZ_CHECKER bool samePicture(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    for (std::size_t p = 0; p < std::size(AllPlanes); ++p)
        if (std::memcmp(a.data() + p * PlaneWindowBytes, b.data() + p * PlaneWindowBytes, CanvasBytes) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::DecodedSession session = fuzz::decodeSession({data, size});
    std::vector<uint8_t> display = fuzz::sessionPicture(session.header);
    MemorySerialLines lines;
    lines.connect(fuzz::SessionSerialPort);
    lines.put(fuzz::SessionSerialPort, session.serialBytes);

    MachineConfig config;
    config.displayBytes = display;
    config.fittedSerialPorts = static_cast<uint16_t>(0x0100 | lines.portBits());
    config.serialLines = &lines;
    config.textOutput = [](const std::string&) {};
    config.problemOutput = [](const std::string&) {};
    config.printerReport = [](const PrinterNotice&) {};
    config.printer = [](PrinterNotice&) -> std::unique_ptr<PrinterSink> {
        return std::make_unique<TakingSink>();
    };
    Machine machine(config);
    Snapshot last;
    CheckingHost host(std::move(session.items), last);
    machine.attachHost(&host);
    {
        Context ctx(machine, programCommands());
        host.watch(&ctx);
        FUZZ_CHECK(runProgram(ctx, {1, true, {}}) == 0);
        host.watch(nullptr);
    }
    machine.attachHost(nullptr);

    FUZZ_CHECK(!machine.marks.marked());
    if (!last.display.empty()) {
        std::string problem;
        recoverPicture(last.display, last.marks, problem);
        FUZZ_CHECK(problem.empty());
        FUZZ_CHECK(samePicture(last.display, machine.display.bytes()));
    }
    return 0;
}
