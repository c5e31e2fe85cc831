// The ledger of temporary marks and the record it keeps: the checkpoint taken
// with the first mark and let go with the last, the picture put back from it
// at the next start, and, in child processes killed at many moments, a
// picture that never keeps a mark and an undo exchange that is never left
// half-way.

#include "app/command_table.h"
#include "block/zoom_window.h"
#include "core/block_buffer.h"
#include "core/draw_line.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "core/point_input.h"
#include "core/temporary_grid.h"
#include "core/undo.h"
#include "output/printout.h"
#include "platform/video/marks_record.h"
#include "support/child_kills.h"
#include "support/test_rig.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace miravelt {
namespace {

// Gathers the canvas part of the three planes into one block of 3 * CanvasBytes. The planes start
// PlaneWindowBytes apart, and whatever lies behind the canvas in a plane is left out.
std::vector<uint8_t> canvasOf(std::span<const uint8_t> display) {
    std::vector<uint8_t> canvas;
    for (std::size_t p = 0; p < 3; ++p)
        canvas.insert(canvas.end(), display.begin() + p * PlaneWindowBytes,
                      display.begin() + p * PlaneWindowBytes + CanvasBytes);
    return canvas;
}

// The checkpoint holds its planes back to back, in the layout canvasOf() gives, so the two can be
// compared directly.
std::vector<uint8_t> checkpointOf(const MarksRecord& record) {
    const auto bytes = record.bytes().subspan(MarksCheckpointOffset, 3 * CanvasBytes);
    return {bytes.begin(), bytes.end()};
}

// Fills just the canvas part of the planes with bytes that differ by plane and by seed, kept
// modulo 256. Byte 92 of plane 0 with seed 1 is 92 * 4 + 1 + 17 = 386, stored as 130.
void paintPicture(std::span<uint8_t> display, int seed) {
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < static_cast<std::size_t>(CanvasBytes); ++i)
            display[p * PlaneWindowBytes + i] = static_cast<uint8_t>(i * (p + 3 + seed) + i / 92 + 17 * seed);
}

TEST(MarkLedger, TheCheckpointComesWithTheFirstMarkAndGoesWithTheLast) {
    test::Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto picture = canvasOf(rig.machine.display.bytes());
    saveMenuStrip(rig.ctx); // the checkpoint takes the rows under the strip from the save area
    MarksRecord& record = rig.machine.marks;
    EXPECT_FALSE(record.marked());

    markOn(rig.ctx, MarkKind::TemporaryGrid);
    EXPECT_TRUE(record.marked());
    EXPECT_EQ(checkpointOf(record), picture);
    EXPECT_EQ(loadPlaneWord(record.bytes().data() + MarksKindsOffset), 2);

    // A second mark keeps the checkpoint it finds.
    setPixel(rig.machine.display, 10, 10, 7);
    // The pixel set just before would show in the checkpoint if this call copied the picture
    // again.
    markOn(rig.ctx, MarkKind::PointPass);
    EXPECT_EQ(checkpointOf(record), picture);
    markOff(rig.ctx, MarkKind::TemporaryGrid);
    EXPECT_TRUE(record.marked());
    markOff(rig.ctx, MarkKind::TemporaryGrid); // a kind not there changes nothing
    EXPECT_TRUE(record.marked());
    markOff(rig.ctx, MarkKind::PointPass);
    EXPECT_FALSE(record.marked());
    EXPECT_EQ(loadPlaneWord(record.bytes().data() + MarksKindsOffset), 0);
}

TEST(MarkLedger, AHeldMarkLetsGoOnceAtItsEndOrAtTheEndOfItsScope) {
    test::Rig rig;
    const MarksRecord& record = rig.machine.marks;
    {
        HeldMark held(rig.ctx, MarkKind::PointPass);
        EXPECT_TRUE(record.marked());
    }
    EXPECT_FALSE(record.marked());

    // The optional lets the test run the destructor by hand: end() lets the mark go, and the later
    // reset() must not let it go a second time, since another holder has the kind by then.
    std::optional<HeldMark> early;
    early.emplace(rig.ctx, MarkKind::TextPreview);
    early->end();
    EXPECT_FALSE(record.marked());
    // The same kind held again is not let go by the first one's scope.
    HeldMark again(rig.ctx, MarkKind::TextPreview);
    early.reset();
    EXPECT_TRUE(record.marked());
    EXPECT_TRUE(markShown(rig.ctx, MarkKind::TextPreview));
}

TEST(MarkLedger, FinalDrawingWhileMarkedReachesTheCheckpointToo) {
    test::Rig rig;
    markOn(rig.ctx, MarkKind::PointPass);
    rig.ctx.input.currentColor = 5;
    rig.ctx.lines.width = 3;
    drawLine(rig.ctx, {10, 20}, {300, 90}, LineMode::Final);
    // setPixel() writes the display alone, so mirrorPixel() has to carry the same pixel to the
    // checkpoint for the two to stay equal.
    mirrorPixel(rig.ctx, 719, 299, 6);
    setPixel(rig.machine.display, 719, 299, 6);
    EXPECT_EQ(checkpointOf(rig.machine.marks), canvasOf(rig.machine.display.bytes()));
    // A preview is no part of the picture.
    drawLine(rig.ctx, {0, 0}, {700, 250}, LineMode::Preview);
    EXPECT_NE(checkpointOf(rig.machine.marks), canvasOf(rig.machine.display.bytes()));
}

// The flags are raw bytes here, not bools, so that a case can store values the record must refuse,
// such as 2 or 7. A refused record shows by a problem text and an untouched display.
struct RecordCase {
    const char* what;
    uint8_t marked;
    uint8_t stripShown;
    uint16_t stripRow;
    MarksRecovery expected;
    bool refused;
};

TEST(MarksRecord, AStartPutsBackWhatTheRecordSaysAndClearsIt) {
    const RecordCase cases[] = {
        {"clean", 0, 0, 0, MarksRecovery::NothingToDo, false},
        {"strip at the bottom", 0, 1, 264, MarksRecovery::StripPutBack, false},
        {"strip at the top", 0, 1, 0, MarksRecovery::StripPutBack, false},
        {"marked, strip hidden", 1, 0, 0, MarksRecovery::CheckpointPutBack, false},
        {"marked, strip shown", 1, 1, 264, MarksRecovery::CheckpointPutBack, false},
        {"marked 2", 2, 0, 0, MarksRecovery::NothingToDo, true},
        {"strip shown 7", 0, 7, 0, MarksRecovery::NothingToDo, true},
        {"strip below the last row it can start on", 1, 1, 265, MarksRecovery::NothingToDo, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> display(DisplayMemoryBytes), record(MarksRecordBytes);
        paintPicture(display, 1);
        for (std::size_t p = 0; p < 3; ++p) // the save area holds other rows
            std::memset(&display[p * PlaneWindowBytes + StripSaveOffset], 0xA5, StripBytes);
        initialiseMarksRecord(record, 1, 2);
        std::vector<uint8_t> checkpoint(3 * CanvasBytes);
        for (std::size_t i = 0; i < checkpoint.size(); ++i) checkpoint[i] = static_cast<uint8_t>(i * 13 + 5);
        std::copy(checkpoint.begin(), checkpoint.end(), record.begin() + MarksCheckpointOffset);
        record[MarksMarkedOffset] = c.marked;
        record[MarksStripShownOffset] = c.stripShown;
        storePlaneWord(&record[MarksStripRowOffset], c.stripRow);

        auto expected = display;
        // With a mark and the strip both up, the checkpoint alone is expected: it holds the rows
        // under the strip already, so the save area is not used.
        if (c.expected == MarksRecovery::CheckpointPutBack)
            for (std::size_t p = 0; p < 3; ++p)
                std::copy_n(checkpoint.begin() + p * CanvasBytes, CanvasBytes,
                            expected.begin() + p * PlaneWindowBytes);
        if (c.expected == MarksRecovery::StripPutBack)
            for (std::size_t p = 0; p < 3; ++p)
                std::memset(&expected[p * PlaneWindowBytes + RowBytes * c.stripRow], 0xA5, StripBytes);

        std::string problem;
        EXPECT_EQ(recoverPicture(display, record, problem), c.expected);
        // The whole display memory is compared, so a write outside the rows to be put back fails
        // too.
        EXPECT_EQ(display, expected);
        EXPECT_EQ(problem.empty(), !c.refused) << problem;
        // The flags are cleared for a refused record as well, while its identity, device 1 and
        // inode 2, stays as it was set.
        EXPECT_EQ(record[MarksMarkedOffset], 0);
        EXPECT_EQ(record[MarksStripShownOffset], 0);
        EXPECT_TRUE(marksRecordRecognised(record));
        EXPECT_EQ(marksRecordDevice(record), 1u);
        EXPECT_EQ(marksRecordInode(record), 2u);
    }
}

// Display memory and record shared with a child, as the display file and its
// side file are with the program: what the child wrote when it was killed is there.
class SharedMemory {
  public:
    // MAP_SHARED keeps parent and child on the same pages after fork(); with a private mapping the
    // parent would not see the child's writes. If the mapping fails the span stays empty, which
    // ok() reports and the destructor checks.
    SharedMemory() {
        void* got = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (got != MAP_FAILED) bytes_ = {static_cast<uint8_t*>(got), Bytes};
    }
    ~SharedMemory() {
        if (!bytes_.empty()) munmap(bytes_.data(), Bytes);
    }
    std::span<uint8_t> display() { return bytes_.first(DisplayMemoryBytes); }
    std::span<uint8_t> record() { return bytes_.subspan(DisplayMemoryBytes, MarksRecordBytes); }
    bool ok() const { return !bytes_.empty(); }

  private:
    static constexpr std::size_t Bytes = DisplayMemoryBytes + MarksRecordBytes;
    std::span<uint8_t> bytes_;
};

// Runs `work` (which never returns) in a child, kills it after a pause and
// says whether the child was still running then, killed by SIGKILL.
template <class Work> bool killedMidway(Work work, std::chrono::microseconds pause) {
    // The child sends one byte through this pipe once its setup is done, so the pause is counted
    // from the start of its loop and not from the fork.
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        work([&] {
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
        });
        // Reached if the work returns after all; _exit() keeps the child from running on into the
        // test program's own code.
        _exit(4);
    }
    // With the parent's write end closed, a child that ends before it is ready makes read() return
    // 0 rather than block for ever.
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (started) usleep(static_cast<useconds_t>(pause.count()));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // An abort() or _exit() in the child gives another signal or an exit status, so the callers'
    // ASSERT_TRUE fails on it.
    return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Pauses spread over a few rounds of the child's loop.
std::chrono::microseconds pauseOf(int attempt) { return std::chrono::microseconds((attempt * 7919) % 4000); }

// Input for point input in the child: steps right and down, and Esc every eighth key.
class WanderingHost : public InputHost {
  public:
    void waitForInput(Machine& machine) override {
        static constexpr std::array<uint16_t, 8> Keys = {0x4D00, 0x5000, 0x4D00, 0x4B00,
                                                         0x4800, 0x4D00, 0x5000, 0x001B};
        // One key is queued per wait, and next_ runs on from one point input to the next, so eight
        // waits in a row cannot pass without the Esc.
        machine.putKey(Keys[next_++ % Keys.size()]);
    }
    void pollInput(Machine&) override {}

  private:
    std::size_t next_ = 0;
};

class TakingSink : public PrinterSink {
  public:
    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string&) override {
        taken = bytes.size();
        return Outcome::Taken;
    }
    PrinterNotice finish(bool) override { return {}; }
};

MachineConfig sharedConfig(SharedMemory& shared) {
    MachineConfig config;
    config.displayBytes = shared.display();
    config.marksBytes = shared.record();
    config.printer = [](PrinterNotice&) -> std::unique_ptr<PrinterSink> {
        return std::make_unique<TakingSink>();
    };
    return config;
}

void rubberBand(Context& ctx) { drawLine(ctx, ctx.input.anchor, ctx.input.cursor, LineMode::Preview); }

// Every kind of mark comes and goes, round after round, as the commands bring them.
void bringMarksForEver(SharedMemory& shared, const std::function<void()>& ready) {
    Machine machine(sharedConfig(shared));
    WanderingHost host;
    machine.attachHost(&host);
    Context ctx(machine, programCommands());
    ctx.dump.video = DumpVideo::Reverse;
    ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
    ready();
    for (int round = 0;; ++round) {
        iconsCommand(ctx); // the strip to the other edge
        ctx.input.cursor = {200, 120};
        ctx.input.anchor = {150, 200};
        ctx.input.anchorMode = AnchorModeKind::AnchorFixed;
        ctx.input.pointCallback = rubberBand;
        pointInput(ctx);
        // The grid is toggled around the next point input, so a kill can fall while marks of two
        // kinds are up.
        ctx.grid.temporary = {true, {40, 50}, 9, 11, 12, 10};
        toggleGrid(ctx);
        ctx.input.blockOutlineMode = true;
        // Without this the rubber band of the first point input would still be called.
        ctx.input.pointCallback = nullptr;
        pointInput(ctx);
        ctx.input.blockOutlineMode = false;
        toggleGrid(ctx);
        ctx.grid.temporary.shown = false;
        // Point input has moved the cursor, so it is set again for the zoom window; if the window
        // does not fit there, abort() ends the child and killedMidway() returns false.
        ctx.input.cursor = {200, 120};
        if (!zoomWindowFits(ctx)) std::abort();
        {
            ZoomWindow window(ctx);
            ctx.input.anchorMode = AnchorModeKind::AnchorNone;
            ctx.input.cursor = {170, 130};
            ctx.input.pointCallback = toggleZoomBox;
            pointInput(ctx);
        }
        if (round % 4 == 0) printPicture(ctx, PrintOrientation::Upright);
    }
}

TEST(MarkLedger, KilledAtAnyMomentTheNextStartFindsThePictureWithoutItsMarks) {
    MIRAVELT_SKIP_WITHOUT_CHILD_PROCESSES();
    SharedMemory shared;
    ASSERT_TRUE(shared.ok());
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE(attempt);
        // paintPicture() writes just the canvas, so the rest is cleared of what the last child
        // left.
        std::fill(shared.display().begin(), shared.display().end(), uint8_t{0});
        paintPicture(shared.display(), 2);
        initialiseMarksRecord(shared.record(), 0, 0);
        const auto picture = canvasOf(shared.display());
        // The pauses are scattered between 0 and 3999 microseconds: attempts 0, 1 and 2 wait 0,
        // 3919 and 3838.
        ASSERT_TRUE(killedMidway([&](auto ready) { bringMarksForEver(shared, ready); }, pauseOf(attempt)));
        std::string problem;
        // The return value is not checked, because the kill may come with or without a mark or the
        // strip up; the picture must come out the same in each case.
        recoverPicture(shared.display(), shared.record(), problem);
        EXPECT_EQ(problem, "");
        ASSERT_EQ(canvasOf(shared.display()), picture);
    }
}

void exchangeForEver(SharedMemory& shared, const std::function<void()>& ready) {
    Machine machine(sharedConfig(shared));
    Context ctx(machine, programCommands());
    for (auto& block : ctx.undo.buffer) block.assign(UndoBlockParagraphs * 16, 0);
    ctx.undo.state = UndoStateKind::On;
    takeUndoSnapshot(ctx); // the first picture; the second is painted over it
    // The strip is taken off and saved again around the painting, so that the save area holds rows
    // of the second picture and not of the first.
    restoreMenuStrip(ctx);
    paintPicture(shared.display(), 3);
    saveMenuStrip(ctx);
    ctx.grid.temporary = {true, {40, 50}, 9, 11, 12, 10};
    // The grid stays up from here on, so the exchanges run while a mark is held.
    toggleGrid(ctx);
    ready();
    for (;;) swapUndo(ctx);
}

TEST(MarkLedger, AnUndoExchangeKilledAtAnyMomentIsUndoneOrComplete) {
    MIRAVELT_SKIP_WITHOUT_CHILD_PROCESSES();
    SharedMemory shared;
    ASSERT_TRUE(shared.ok());
    std::vector<uint8_t> second(DisplayMemoryBytes);
    paintPicture(second, 3);
    const auto after = canvasOf(second);
    // Counted by the picture found: undone for the first, complete for the second. As the child
    // swaps back and forth, either can be the result of a given kill.
    int undone = 0, complete = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE(attempt);
        std::fill(shared.display().begin(), shared.display().end(), uint8_t{0});
        paintPicture(shared.display(), 2);
        initialiseMarksRecord(shared.record(), 0, 0);
        const auto before = canvasOf(shared.display());
        ASSERT_TRUE(killedMidway([&](auto ready) { exchangeForEver(shared, ready); }, pauseOf(attempt)));
        std::string problem;
        recoverPicture(shared.display(), shared.record(), problem);
        const auto got = canvasOf(shared.display());
        // Just the two whole pictures pass; a mix of planes or rows from both fails.
        ASSERT_TRUE(got == before || got == after);
        (got == before ? undone : complete)++;
    }
    // Both ends were met: the kills came at different moments of the exchanges.
    EXPECT_GT(undone, 0);
    EXPECT_GT(complete, 0);
}

} // namespace
} // namespace miravelt
