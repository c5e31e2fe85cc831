// The picture's history over a store in memory: one state for each change,
// none for what is not the picture (the strip, the temporary grid), steps
// back and forward exactly, the bounds, F1 after a step, and what it does
// with a store that fails it.

#include "app/command_table.h"
#include "app/picture_history.h"
#include "core/keys.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "core/point_input.h"
#include "core/temporary_grid.h"
#include "core/undo.h"
#include "files/picture_format.h"
#include "platform/memory/memory_history.h"
#include "platform/video/marks_record.h"
#include "support/child_kills.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace miravelt {
namespace {

// The machine tells its problems into `told`; undo blocks as start-up makes
// them; a patterned picture with the strip shown at the bottom, as the main
// loop shows it.
struct HistoryRig {
    // Declared before the machine, whose callback writes into it: members are built in this order
    // and destroyed in reverse.
    std::string told;
    // The callback holds this rig's address, so a rig has to stay where it was built.
    Machine machine{[this] {
        MachineConfig config;
        config.problemOutput = [this](const std::string& text) { told += text + "\n"; };
        return config;
    }()};
    Context ctx{machine, programCommands()};
    MemoryHistory store;
    PictureHistory history;

    explicit HistoryRig(HistoryBounds bounds = {}, UndoStateKind undo = UndoStateKind::Off)
        : history(store, bounds) {
        // The blocks get their full size, 16 bytes to a paragraph, whether undo is on or off, so
        // the state alone tells the two kinds of rig apart.
        for (auto& block : ctx.undo.buffer) block.assign(UndoBlockParagraphs * 16, 0);
        ctx.undo.state = undo;
        test::paintTestPattern(machine.display);
        saveMenuStrip(ctx);
    }
    // The whole picture, the rows under the strip too, as a File save writes it.
    std::vector<uint8_t> picture() {
        // Strip away, grid off, copy, grid on, strip back: the reverse order on the way out leaves
        // the display as it was found, so a test can take a picture between two steps without
        // disturbing what it checks.
        const bool shown = stripIsShown(ctx);
        if (shown) restoreMenuStrip(ctx);
        toggleGrid(ctx);
        std::vector<uint8_t> bytes;
        for (Plane p : AllPlanes) {
            auto plane = machine.display.planeBytes(p);
            // A word is two bytes. Plane bytes past the last picture word are left out, so they
            // cannot make two equal pictures differ.
            bytes.insert(bytes.end(), plane.begin(), plane.begin() + 2 * PictureWords);
        }
        toggleGrid(ctx);
        if (shown) saveMenuStrip(ctx);
        return bytes;
    }
    // A change over the drawing area and one over the rows the strip keeps.
    void draw(int seed) {
        // Seed 1 sets pixels 1, 9, 17 and so on of row 21; seed 2 starts at 2, nine apart, on row
        // 22. Different seeds thus give different pictures.
        for (int x = seed % 7; x < 720; x += 7 + seed % 5) setPixel(machine.display, x, 20 + seed % 200, 5);
        // The strip has to be shown when draw is called, as it is taken away here. Without that,
        // the pixel on row 290 would land on a strip at the bottom instead of in the rows kept for
        // the picture.
        restoreMenuStrip(ctx);
        setPixel(machine.display, 3 * seed % 720, 290, static_cast<uint8_t>(seed % 8));
        saveMenuStrip(ctx);
    }
    void step(HistoryStep s) { history.step(ctx, s); }
};

// The list of pictures is the expected history: it grows only for commands marked as changes, and
// the store has to match it in count, in position and, at the end, in content.
TEST(PictureHistory, EveryChangeIsOneStateAndStepsGoBackAndForthExactly) {
    HistoryRig rig;
    struct Command {
        const char* what;
        std::function<void(HistoryRig&)> run;
        bool changes;
    };
    const Command commands[] = {
        {"a drawing", [](HistoryRig& r) { r.draw(1); }, true},
        {"nothing", [](HistoryRig&) {}, false},
        {"another drawing", [](HistoryRig& r) { r.draw(2); }, true},
        {"the strip moved to the top", [](HistoryRig& r) { iconsCommand(r.ctx); }, false},
        {"a drawing with the strip at the top", [](HistoryRig& r) { r.draw(3); }, true},
        {"the strip hidden", [](HistoryRig& r) { restoreMenuStrip(r.ctx); }, false},
        {"a temporary grid placed",
         [](HistoryRig& r) {
             r.ctx.grid.temporary = {true, {40, 50}, 9, 11, 12, 10};
             toggleGrid(r.ctx);
         },
         false},
        {"a colour chosen", [](HistoryRig& r) { selectColor(r.ctx, 6); }, false},
        {"a drawing under the grid, the strip shown again",
         [](HistoryRig& r) {
             // draw needs the strip shown, so it comes back first. The grid is off while the
             // pixels are set and on again before the record, so the new state has to hold the
             // drawing without the grid.
             saveMenuStrip(r.ctx);
             toggleGrid(r.ctx);
             r.draw(4);
             toggleGrid(r.ctx);
         },
         true},
        {"the picture drawn back as it was", [](HistoryRig& r) { test::paintTestPattern(r.machine.display); },
         true},
    };
    // Taken before the first record, which puts this picture into the empty store as state 0.
    std::vector<std::vector<uint8_t>> pictures = {rig.picture()};
    rig.history.record(rig.ctx);
    for (const Command& c : commands) {
        c.run(rig);
        rig.history.record(rig.ctx);
        if (c.changes) pictures.push_back(rig.picture());
        // Compared after each command, so that a state too many or too few is reported under the
        // name of the command that caused it.
        EXPECT_EQ(rig.store.count(), pictures.size()) << c.what;
    }
    // Five of the commands change the picture, which makes six states. The position starts at 5
    // and the body runs with i from 4 down to 0, one step back for each.
    for (std::size_t i = pictures.size() - 1; i-- > 0;) {
        rig.step(HistoryStep::Back);
        EXPECT_EQ(rig.picture(), pictures[i]) << "back to " << i;
        EXPECT_EQ(rig.store.position(), i);
    }
    rig.step(HistoryStep::Back);
    EXPECT_EQ(rig.picture(), pictures[0]) << "nothing before the first";
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        rig.step(HistoryStep::Forward);
        EXPECT_EQ(rig.picture(), pictures[i]) << "forward to " << i;
    }
    rig.step(HistoryStep::Forward);
    EXPECT_EQ(rig.picture(), pictures.back()) << "nothing after the last";
    EXPECT_EQ(rig.store.count(), pictures.size()) << "steps add no states";
    // Each state is the picture file of its picture.
    const auto states = rig.store.states();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::array<std::vector<uint8_t>, 3> planes;
        // Zeroed before decoding, so that bytes the decoder failed to write would show up as a
        // difference.
        for (auto& plane : planes) plane.assign(PicturePlaneBytes, 0);
        ASSERT_EQ(decodePictureBytes(states[i], {planes[0], planes[1], planes[2]}), PictureCheck::Complete);
        std::vector<uint8_t> bytes;
        for (const auto& plane : planes)
            bytes.insert(bytes.end(), plane.begin(), plane.begin() + 2 * PictureWords);
        EXPECT_EQ(bytes, pictures[i]) << i;
    }
    EXPECT_EQ(rig.told, "");
}

TEST(PictureHistory, AStepKeepsTheStripTheGridAndTheBlockBufferAsTheyWere) {
    HistoryRig rig;
    // A recognisable fill: a step that borrowed the block buffer for its work would leave other
    // bytes in it.
    rig.ctx.blockBuffer.bytes.assign(8192, 0x3C);
    rig.history.record(rig.ctx);
    rig.draw(1);
    rig.history.record(rig.ctx);
    // The strip and the grid change after the last record, so the step starts with a display that
    // differs from the kept state only by things that are not the picture.
    iconsCommand(rig.ctx); // the strip at the top
    rig.ctx.grid.temporary = {true, {40, 50}, 9, 11, 12, 10};
    toggleGrid(rig.ctx);
    // Rows 0 to 35 of the red plane, where the strip stands after the move.
    const auto strip = [&] {
        const auto plane = rig.machine.display.planeBytes(Plane::Red);
        return std::vector<uint8_t>(plane.begin(), plane.begin() + 36 * RowBytes);
    };
    const auto stripBefore = strip();
    rig.step(HistoryStep::Back);
    EXPECT_TRUE(stripIsShown(rig.ctx));
    EXPECT_EQ(strip(), stripBefore) << "the strip's rows show the strip";
    EXPECT_TRUE(markShown(rig.ctx, MarkKind::TemporaryGrid));
    EXPECT_FALSE(markShown(rig.ctx, MarkKind::HistoryStep));
    EXPECT_EQ(rig.ctx.blockBuffer.bytes, std::vector<uint8_t>(8192, 0x3C));
    EXPECT_EQ(rig.ctx.marks.kinds, static_cast<uint16_t>(MarkKind::TemporaryGrid)) << "no other mark is left";
}

// The rig sets the state directly and takes no snapshot, so with undo on the step itself has to
// save the drawn picture for F1 to bring back. With undo off, F1 leaves the picture alone.
TEST(PictureHistory, F1TakesAStepBackWhenUndoIsOn) {
    for (const UndoStateKind undo : {UndoStateKind::On, UndoStateKind::Off}) {
        HistoryRig rig({}, undo);
        rig.history.record(rig.ctx);
        rig.draw(1);
        rig.history.record(rig.ctx);
        const auto drawn = rig.picture();
        rig.step(HistoryStep::Back);
        const auto stepped = rig.picture();
        ASSERT_NE(stepped, drawn);
        swapUndo(rig.ctx);
        EXPECT_EQ(rig.picture(), undo == UndoStateKind::On ? drawn : stepped);
        // The picture F1 brought is kept as a state of its own after the one stepped to.
        rig.history.record(rig.ctx);
        // Two states either way. With undo on, the step went to 0 and the picture F1 brought
        // replaces the old state 1, so the position is 1. With undo off nothing changed, nothing
        // is added and the position stays 0.
        EXPECT_EQ(rig.store.count(), 2u);
        EXPECT_EQ(rig.store.position(), undo == UndoStateKind::On ? 1u : 0u);
    }
}

TEST(PictureHistory, TheOldestStatesGoBeyondEitherBound) {
    // A rig of its own measures one state: with a single record the store's total is the size of
    // that state.
    const std::size_t stateBytes = [] {
        HistoryRig rig;
        rig.history.record(rig.ctx);
        return rig.store.stateBytes();
    }();
    struct Case {
        const char* what;
        HistoryBounds bounds;
        std::size_t left;
    };
    // Each case lets one bound decide: 64 MiB is far more than six states need, and a count of
    // 1000 is never reached. The half state on top of two leaves room for states of slightly
    // different size without letting a third fit.
    const Case cases[] = {
        {"three states", {3, std::size_t{64} << 20}, 3},
        {"one state", {1, std::size_t{64} << 20}, 1},
        {"the bytes of about two states", {1000, 2 * stateBytes + stateBytes / 2}, 2},
        {"fewer bytes than one state: the newest stays", {1000, 10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryRig rig(c.bounds);
        std::vector<std::vector<uint8_t>> pictures;
        for (int i = 0; i < 6; ++i) {
            // The first round records the bare pattern, so six rounds give six different pictures.
            if (i > 0) rig.draw(i);
            pictures.push_back(rig.picture());
            rig.history.record(rig.ctx);
        }
        ASSERT_EQ(rig.store.count(), c.left);
        EXPECT_EQ(rig.store.position(), c.left - 1);
        for (std::size_t k = 1; k < c.left; ++k) rig.step(HistoryStep::Back);
        // With three left of six, pictures 3, 4 and 5 remain: the position starts at 2, two steps
        // back reach 0, and that is picture 3. With one left the loop takes no step and picture 5
        // stays.
        EXPECT_EQ(rig.picture(), pictures[6 - c.left]) << "the oldest kept";
        rig.step(HistoryStep::Back);
        EXPECT_EQ(rig.picture(), pictures[6 - c.left]) << "and nothing before it";
    }
}

TEST(PictureHistory, ANewStateAfterStepsBackTakesThePlaceOfTheOnesAfter) {
    HistoryRig rig;
    rig.history.record(rig.ctx);
    for (int i = 1; i <= 3; ++i) {
        rig.draw(i);
        rig.history.record(rig.ctx);
    }
    rig.step(HistoryStep::Back);
    rig.step(HistoryStep::Back);
    rig.draw(9);
    const auto drawn = rig.picture();
    rig.history.record(rig.ctx);
    // Four states were kept and two steps back lead to state 1. The new drawing becomes state 2
    // and the old 2 and 3 go, which leaves three.
    EXPECT_EQ(rig.store.count(), 3u);
    // The new state is the last one, so a step forward finds nothing and the drawing stays.
    rig.step(HistoryStep::Forward);
    EXPECT_EQ(rig.picture(), drawn);
}

// As an F1 in the main loop leaves it: a change that no command's end kept.
TEST(PictureHistory, AChangeNotYetKeptIsKeptBeforeAStep) {
    HistoryRig rig;
    rig.history.record(rig.ctx);
    const auto kept = rig.picture();
    rig.draw(1);
    const auto changed = rig.picture();
    // The step first keeps the drawing as state 1 and then goes back to 0. Without that order the
    // drawing would be lost, and the step forward below would have nowhere to go.
    rig.step(HistoryStep::Back);
    EXPECT_EQ(rig.picture(), kept);
    EXPECT_EQ(rig.store.count(), 2u);
    rig.step(HistoryStep::Forward);
    EXPECT_EQ(rig.picture(), changed);
}

TEST(PictureHistory, AStateThatCannotBeReadIsToldAndDroppedAndThePictureStays) {
    HistoryRig rig;
    rig.history.record(rig.ctx);
    const auto first = rig.picture();
    rig.draw(1);
    rig.history.record(rig.ctx);
    rig.draw(2);
    rig.history.record(rig.ctx);
    const auto last = rig.picture();
    // The middle one of three states, the one the next step back wants.
    rig.store.damage(1);
    rig.step(HistoryStep::Back);
    EXPECT_EQ(rig.picture(), last);
    EXPECT_NE(rig.told.find("cannot be read whole"), std::string::npos) << rig.told;
    // Only the damaged state is gone. The first and the last remain, so the next step back goes
    // straight from the last to the first.
    EXPECT_EQ(rig.store.count(), 2u);
    rig.step(HistoryStep::Back);
    EXPECT_EQ(rig.picture(), first) << "the next step goes past it";
}

TEST(PictureHistory, ABrokenPositionAtTheStartIsDroppedAndTheStateBeforeItCompared) {
    // A history left by an earlier run: the picture, then a state the store gives back broken.
    HistoryRig rig;
    std::string problem;
    {
        // Both rigs paint the same pattern, so the state copied from this one equals the picture
        // of the outer rig.
        HistoryRig earlier;
        earlier.history.record(earlier.ctx);
        for (const auto& state : earlier.store.states()) rig.store.append(state, problem);
    }
    rig.store.append(std::vector<uint8_t>{1, 2, 3}, problem);
    // The comparison has to start at the newest state, which is broken. It is dropped, and the one
    // before it matches the picture, so the store ends with one state.
    rig.history.record(rig.ctx);
    EXPECT_NE(rig.told.find("cannot be read whole"), std::string::npos) << rig.told;
    EXPECT_EQ(rig.store.count(), 1u) << "the picture is the state before it: none added";
}

TEST(PictureHistory, AStoreThatRefusesIsToldAndBackGoesToTheLastStateKept) {
    HistoryRig rig;
    rig.history.record(rig.ctx);
    const auto kept = rig.picture();
    rig.store.refuseStates(true);
    rig.draw(1);
    rig.history.record(rig.ctx);
    EXPECT_NE(rig.told.find("could not be kept"), std::string::npos) << rig.told;
    // The store's position is still 0, its only state, yet Back changes the picture: as the
    // drawing could not be kept, the step goes to state 0 itself and not to one before it.
    rig.step(HistoryStep::Back);
    EXPECT_EQ(rig.picture(), kept);
}

// The words of the three planes a picture file keeps (all but the unshown last one of row 299).
std::vector<uint8_t> canvasOf(std::span<const uint8_t> display) {
    // Unlike the rig's picture(), this takes the display as it stands, so strip and grid must
    // already be off.
    std::vector<uint8_t> canvas;
    for (std::size_t p = 0; p < 3; ++p)
        canvas.insert(canvas.end(), display.begin() + p * PlaneWindowBytes,
                      display.begin() + p * PlaneWindowBytes + 2 * PictureWords);
    return canvas;
}

// Killed at any moment of the steps back and forth between two states, the
// next start puts back one of the two pictures, never a part of one.
TEST(PictureHistory, AStepKilledAtAnyMomentIsUndoneOrComplete) {
    MIRAVELT_SKIP_WITHOUT_CHILD_PROCESSES();
    constexpr std::size_t Bytes = DisplayMemoryBytes + MarksRecordBytes;
    // Shared, so that what the child wrote is still here for the parent after the kill; a private
    // mapping would keep the child's writes to itself.
    void* mapped = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const std::span<uint8_t> display(static_cast<uint8_t*>(mapped), DisplayMemoryBytes);
    const std::span<uint8_t> record =
        std::span<uint8_t>(static_cast<uint8_t*>(mapped), Bytes).subspan(DisplayMemoryBytes);
    std::vector<uint8_t> first, second;
    // These count which picture came out, not which way the step went: the first one is left by a
    // finished step back as well as by an undone step forward.
    int undone = 0, complete = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each attempt starts from a blank display and a fresh record, so that nothing left by the
        // attempt before can pass for a recovered picture.
        std::fill(display.begin(), display.end(), uint8_t{0});
        initialiseMarksRecord(record, 0, 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            MachineConfig config;
            config.displayBytes = display;
            config.marksBytes = record;
            Machine machine(config);
            Context ctx(machine, programCommands());
            MemoryHistory store;
            PictureHistory history(store, {});
            test::paintTestPattern(machine.display);
            saveMenuStrip(ctx);
            history.record(ctx);
            // Rows 0 to 252 (7 times 36 at most), clear of the strip at the bottom. The parent
            // draws the same pixels below to get its second picture.
            for (int x = 0; x < 720; x += 3) setPixel(machine.display, x, 7 * (x % 37), 6);
            ctx.grid.temporary = {true, {40, 50}, 9, 11, 12, 10};
            // The grid and the strip stay on during the steps, so recovery has to take them off as
            // well as settle the picture.
            toggleGrid(ctx);
            history.record(ctx);
            const char byte = 1;
            // The byte tells the parent that both states are kept, so the kill falls among the
            // steps and not in the preparation. _exit ends the child without running the test
            // program's own exit work.
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            for (;;) {
                history.step(ctx, HistoryStep::Back);
                history.step(ctx, HistoryStep::Forward);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // return 0 and the test fail, where it would otherwise wait for ever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Spreads the kills: attempt 0 waits 0 microseconds, attempt 1 waits 3919, and each later
        // one 81 less, down to 841 for attempt 39.
        usleep(static_cast<useconds_t>((attempt * 7919) % 4000));
        kill(pid, SIGKILL);
        int status = 0;
        // The child has to be gone before the shared bytes are read. Its loop has no end of its
        // own, so anything but death by signal means that it failed.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::string problem;
        recoverPicture(display, record, problem);
        if (first.empty()) {
            // The two pictures, as a rig of the same steps leaves them after a clean end.
            HistoryRig rig;
            rig.history.record(rig.ctx);
            // The strip is taken away for each copy and shown again before the drawing, as in the
            // child. No grid is placed, since a recovered picture must not have one.
            restoreMenuStrip(rig.ctx);
            first = canvasOf(rig.machine.display.bytes());
            saveMenuStrip(rig.ctx);
            for (int x = 0; x < 720; x += 3) setPixel(rig.machine.display, x, 7 * (x % 37), 6);
            restoreMenuStrip(rig.ctx);
            second = canvasOf(rig.machine.display.bytes());
        }
        const auto got = canvasOf(display);
        ASSERT_TRUE(got == first || got == second);
        (got == first ? undone : complete)++;
    }
    munmap(mapped, Bytes);
    // Both pictures have to turn up over the 40 attempts; otherwise the kills would have tested
    // only one outcome.
    EXPECT_GT(undone, 0);
    EXPECT_GT(complete, 0);
}

// A host asks; the program's wait between commands ends on the code it puts,
// and a command's wait never sees it.
TEST(PictureHistory, AStepIsTakenOnlyWhileTheProgramWaitsBetweenCommands) {
    HistoryRig rig;
    EXPECT_FALSE(rig.history.request(rig.machine, HistoryStep::Back)) << "not waiting";
    rig.history.beginWait();
    rig.machine.putKey(key::Right);
    EXPECT_FALSE(rig.history.request(rig.machine, HistoryStep::Back)) << "a key waiting";
    rig.machine.flushKeys();
    // The store is empty here: a request is accepted without asking whether there is a state to go
    // to.
    EXPECT_TRUE(rig.history.request(rig.machine, HistoryStep::Forward));
    EXPECT_FALSE(rig.history.request(rig.machine, HistoryStep::Back)) << "one at a time";
    pointInput(rig.ctx);
    EXPECT_EQ(rig.ctx.input.chosenIndex, CommandIndex::None);
    EXPECT_EQ(rig.ctx.input.enterFlag, 0);
    // endWait hands the step over once and forgets it, so the second call returns nothing.
    EXPECT_EQ(rig.history.endWait(), HistoryStep::Forward);
    EXPECT_EQ(rig.history.endWait(), std::nullopt);

    // In a command the code is no key: the wait goes on to the next one.
    rig.ctx.input.activeCommand = CommandIndex::Lines;
    const Point before = rig.ctx.input.cursor;
    rig.machine.putKey(key::HistoryStep);
    rig.machine.putKey(key::Right);
    rig.machine.putKey(key::Enter);
    pointInput(rig.ctx);
    // Had the code ended the wait, the flag would be 0 and the cursor unmoved. The flag of 1 and
    // the single move of 18 show that Right and Enter were both read after it.
    EXPECT_EQ(rig.ctx.input.enterFlag, 1);
    EXPECT_EQ(rig.ctx.input.cursor.x, before.x + 18);
}

} // namespace
} // namespace miravelt
