#include "hosts/browser/page_session.h"

#include "hosts/browser/page_files.h"
#include "platform/video/marks_record.h"
#include "support/history_cases.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

namespace miravelt {
namespace {

// Not TIPC codes: the page's Ctrl+Z and Ctrl+Shift+Z among the keys.
constexpr uint16_t StepBack = 0xFFFE, StepForward = 0xFFFF;

// The picture's history as the page's storage keeps it from the changes told.
struct StoredHistory {
    std::map<uint64_t, std::vector<uint8_t>> states;
    uint64_t position = 0;
    void apply(const HistoryChange& change) {
        if (change.kept) states[change.kept].assign(change.state.begin(), change.state.end());
        if (change.dropped) states.erase(change.dropped);
        position = change.position;
    }
    bool operator==(const StoredHistory&) const = default;
};

// A page that answers each wait with the next of its keys, and ends the run
// when it has none; its clock moves half a millisecond at every look.
class ScriptedPage final : public Page {
  public:
    PageSession* session = nullptr;
    std::deque<uint16_t> keys;
    StoredHistory history;
    struct Kept {
        std::vector<uint8_t> display, marks;
        StoredHistory history; // written with them
    };
    std::vector<Kept> kept;
    int frames = 0;
    int yields = 0;
    double clock = 0;
    std::map<std::string, std::optional<std::vector<uint8_t>>> files;
    std::vector<std::vector<uint8_t>> printouts;

    void present(std::span<const uint8_t> rgba, std::span<const ScreenRect> changed) override {
        EXPECT_EQ(rgba.size(), 720u * 300 * 4);
        EXPECT_FALSE(changed.empty());
        ++frames;
    }
    void keep(std::span<const uint8_t> display, std::span<const uint8_t> marks) override {
        kept.push_back({{display.begin(), display.end()}, {marks.begin(), marks.end()}, history});
    }
    void waitForEvent(double timeoutMs) override {
        if (!keys.empty()) {
            const uint16_t key = keys.front();
            if (key == StepBack || key == StepForward)
                session->host().requestHistoryStep(key == StepBack ? HistoryStep::Back
                                                                   : HistoryStep::Forward);
            else
                session->host().pressKey(key);
            keys.pop_front();
        } else if (timeoutMs < 0) {
            session->machine()->requestShutdown();
        } else {
            clock += timeoutMs;
        }
    }
    void yield() override { ++yields; }
    double nowMs() override { return clock += 0.5; }
    void fileChanged(const std::string& name, const std::vector<uint8_t>* bytes) override {
        files[name] = bytes ? std::optional(*bytes) : std::nullopt;
    }
    void printed(std::span<const uint8_t> bytes, bool) override {
        printouts.emplace_back(bytes.begin(), bytes.end());
    }
    void historyChanged(const HistoryChange& change) override { history.apply(change); }
};

std::vector<uint16_t> typed(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> canvasOf(const std::vector<uint8_t>& display) {
    std::vector<uint8_t> canvas;
    for (int p = 0; p < 3; ++p)
        canvas.insert(canvas.end(), display.begin() + p * PlaneWindowBytes,
                      display.begin() + p * PlaneWindowBytes + CanvasBytes);
    return canvas;
}

struct PageRun {
    ScriptedPage page;
    PageSession session{page};
    // A run on a fresh storage, or on what an earlier run's wait left in it (a reload, a kill).
    explicit PageRun(std::vector<uint16_t> keys, const ScriptedPage::Kept* from = nullptr) {
        page.session = &session;
        page.keys.assign(keys.begin(), keys.end());
        if (from) {
            std::copy(from->display.begin(), from->display.end(), session.display().begin());
            std::copy(from->marks.begin(), from->marks.end(), session.marks().begin());
            for (const auto& [number, state] : from->history.states) session.history().restore(number, state);
            session.history().restorePosition(from->history.position);
            page.history = from->history;
        }
        EXPECT_EQ(session.recover(), "");
        EXPECT_EQ(session.run({}), 0);
    }
    // The picture the run left, as the next start would find it.
    std::vector<uint8_t> picture() const {
        return canvasOf(displayWithoutMarks(page.kept.back().display, page.kept.back().marks));
    }
};

// What the page keeps at each wait is the display memory with its record:
// in the middle of a rubber band the record holds the picture before it, so
// the picture a start puts back is the last finished one.
TEST(PageSession, EveryWaitKeepsTheDisplayAndARecordThatGivesTheFinishedPicture) {
    std::vector<uint16_t> keys = {0x000D}; // past the banner
    for (uint16_t k : typed("4LS")) keys.push_back(k);
    keys.insert(keys.end(), {0x5200, 0x4D00, 0x4D00, 0x000D}); // a line, finished
    const std::size_t finishedAfter = keys.size();
    keys.insert(keys.end(), {0x5200, 0x5000, 0x5000}); // a rubber band under way
    PageRun run(keys);
    const auto& kept = run.page.kept;
    ASSERT_GE(kept.size(), keys.size());
    // The wait after the line's Enter, and the one in the band.
    const auto& finished = kept[finishedAfter];
    const auto& inBand = kept[keys.size()];
    EXPECT_EQ(inBand.marks[MarksMarkedOffset], 1);
    EXPECT_NE(canvasOf(inBand.display), canvasOf(finished.display)) << "the band lies in the planes";
    EXPECT_EQ(canvasOf(displayWithoutMarks(inBand.display, inBand.marks)),
              canvasOf(displayWithoutMarks(finished.display, finished.marks)));
    // The run's end takes its marks away and keeps that too.
    EXPECT_EQ(kept.back().marks[MarksMarkedOffset], 0);
    EXPECT_EQ(kept.back().marks[MarksStripShownOffset], 0);
    EXPECT_GT(run.page.frames, 0);
}

// A start on what a closed tab left puts the picture back before the program sees it.
TEST(PageSession, AStartPutsBackWhatAClosedPageLeft) {
    std::vector<uint16_t> keys = {0x000D};
    for (uint16_t k : typed("LS")) keys.push_back(k);
    keys.insert(keys.end(), {0x5200, 0x4D00, 0x4D00, 0x000D, 0x5200, 0x5000});
    PageRun first(keys);
    const auto& left = first.page.kept[keys.size()];
    ASSERT_EQ(left.marks[MarksMarkedOffset], 1);

    ScriptedPage page;
    PageSession again(page);
    page.session = &again;
    std::copy(left.display.begin(), left.display.end(), again.display().begin());
    std::copy(left.marks.begin(), left.marks.end(), again.marks().begin());
    EXPECT_EQ(again.recover(), "");
    EXPECT_EQ(canvasOf({again.display().begin(), again.display().end()}),
              canvasOf(displayWithoutMarks(left.display, left.marks)));
    EXPECT_EQ(again.marks()[MarksMarkedOffset], 0);

    // A record that is not one of ours is made afresh, and said.
    ScriptedPage other;
    PageSession broken(other);
    broken.marks()[0] = 'X';
    EXPECT_EQ(broken.recover(), "the kept marks record is not one of MIRAVELT's; it was made afresh");
    EXPECT_TRUE(marksRecordRecognised(broken.marks()));
}

// A long operation gives the page a turn now and then, and the printer's
// bytes reach the page whole.
TEST(PageSession, AFillYieldsToThePageAndAPrintoutReachesIt) {
    std::vector<uint16_t> keys = {0x000D};
    for (uint16_t k : typed("6PF")) keys.push_back(k);
    keys.insert(keys.end(), {0x000D, 0x001B, 0x001B});
    for (uint16_t k : typed("DU")) keys.push_back(k);
    PageRun run(keys);
    EXPECT_GT(run.page.yields, 0);
    ASSERT_EQ(run.page.printouts.size(), 1u);
    EXPECT_GT(run.page.printouts[0].size(), 10000u);
    EXPECT_EQ(run.page.printouts[0][0], 0x1B) << "a printout begins with its reset";
}

std::vector<uint16_t> withKeys(std::vector<uint16_t> keys, std::string_view text,
                               std::vector<uint16_t> more = {}) {
    for (uint16_t k : typed(text)) keys.push_back(k);
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The page's Ctrl+Z and Ctrl+Shift+Z step through the picture's history as
// the window's do: between commands only, and after a reload or a kill from
// what the storage kept at the last wait.
TEST(PageSession, HistoryStepsAreTheWindowsAndTheStorageKeepsThem) {
    const std::vector<uint16_t> start = {0x000D};
    const auto oneLine = withKeys(start, "LS", {0x5200, 0x4D00, 0x4D00, 0x000D, 0x001B, 0x001B});
    const auto twoLines = withKeys(oneLine, "LS", {0x5200, 0x5000, 0x5000, 0x000D, 0x001B, 0x001B});
    const PageRun blank(start), first(oneLine), second(twoLines);
    ASSERT_NE(first.picture(), blank.picture());
    ASSERT_NE(second.picture(), first.picture());

    auto with = [](std::vector<uint16_t> keys, std::vector<uint16_t> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const PageRun back(with(twoLines, {StepBack}));
    EXPECT_EQ(back.picture(), first.picture());
    const PageRun backAndForth(with(twoLines, {StepBack, StepBack, StepForward}));
    EXPECT_EQ(backAndForth.picture(), first.picture());
    // In a command's menu the step does nothing, as the window's key does nothing there.
    const PageRun inAMenu(with(twoLines, {'L', StepBack, 0x001B, 0x001B}));
    EXPECT_EQ(inAMenu.picture(), second.picture());
    // Keys pressed after it follow the step.
    const PageRun thenALine(with(twoLines, {StepBack, 'L', 'S', 0x5200, 0x4B00, 0x000D, 0x001B, 0x001B}));
    EXPECT_NE(thenALine.picture(), first.picture());
    EXPECT_EQ(thenALine.page.history.states.size(), 3u) << "the second line's state went with the new one";

    // What each wait wrote is the history of that moment: a start on it steps on from there.
    const ScriptedPage::Kept& afterBack = back.page.kept.back();
    EXPECT_EQ(afterBack.history, back.page.history);
    const PageRun reloaded(with(start, {StepForward}), &afterBack);
    EXPECT_EQ(reloaded.picture(), second.picture());
    const PageRun reloadedBack(with(start, {StepBack}), &afterBack);
    EXPECT_EQ(reloadedBack.picture(), blank.picture());
}

// The changes told rebuild the store's history state for state: the rules of
// every store, and a store restored from them is the same history.
TEST(KeptHistory, TellsEveryChangeSoThatItsStorageRebuildsIt) {
    for (const test::HistoryCase& c : test::historyCases()) {
        SCOPED_TRACE(c.what);
        StoredHistory stored;
        KeptHistory history([&](const HistoryChange& change) { stored.apply(change); });
        test::applyHistoryOps(history, c.ops);
        test::expectHistory(history, c.tags, c.position);
        ASSERT_EQ(stored.states.size(), c.tags.size());
        std::size_t i = 0;
        for (const auto& [number, state] : stored.states) {
            EXPECT_EQ(state, test::stateOf(c.tags[i])) << i;
            if (i++ == c.position) {
                EXPECT_EQ(stored.position, number);
            }
        }
        KeptHistory again([](const HistoryChange&) { ADD_FAILURE() << "a restore tells nothing"; });
        for (const auto& [number, state] : stored.states) again.restore(number, state);
        again.restorePosition(stored.position);
        test::expectHistory(again, c.tags, c.position);
        // New states are numbered past the restored ones.
        StoredHistory later = stored;
        KeptHistory going([&](const HistoryChange& change) { later.apply(change); });
        for (const auto& [number, state] : stored.states) going.restore(number, state);
        going.restorePosition(stored.position);
        std::string problem;
        ASSERT_TRUE(going.append(test::stateOf(99), problem)) << problem;
        EXPECT_EQ(later.position, (stored.states.empty() ? 0 : stored.states.rbegin()->first) + 1);
    }
    // What a storage gives out of order, empty or too large is left out.
    KeptHistory restored([](const HistoryChange&) {});
    restored.restore(5, test::stateOf(1));
    restored.restore(3, test::stateOf(2));
    restored.restore(6, {});
    restored.restore(7, std::vector<uint8_t>(HistoryStateMaxBytes + 1, 0));
    restored.restore(8, test::stateOf(3));
    restored.restorePosition(42); // none of them: the last
    test::expectHistory(restored, {1, 3}, 1);
}

TEST(KeptFolder, TellsEveryFileMadeWholeOrRemovedAndNothingElse) {
    std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> told;
    MemoryFolder memory;
    KeptFolder folder(memory, [&](const std::string& name, const std::vector<uint8_t>* bytes) {
        told.emplace_back(name, bytes ? std::optional(*bytes) : std::nullopt);
    });
    const std::vector<uint8_t> bytes = {1, 2, 3};
    auto writer = folder.createFile("A.PIC");
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->write(bytes));
    EXPECT_TRUE(told.empty()) << "nothing before the file is whole";
    EXPECT_TRUE(writer->commit());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "A.PIC");
    EXPECT_EQ(told[0].second, bytes);

    folder.createFile("B.PIC")->write(bytes); // dropped without a commit
    memory.failCommits(true);
    auto failing = folder.createFile("C.PIC");
    failing->write(bytes);
    EXPECT_FALSE(failing->commit());
    EXPECT_EQ(told.size(), 1u) << "neither a dropped nor a failed file is told";

    EXPECT_TRUE(folder.removeFile("A.PIC"));
    EXPECT_FALSE(folder.removeFile("A.PIC"));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].first, "A.PIC");
    EXPECT_FALSE(told[1].second);
}

} // namespace
} // namespace miravelt
