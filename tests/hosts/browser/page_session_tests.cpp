#include "hosts/browser/page_session.h"

#include "hosts/browser/page_files.h"
#include "platform/video/marks_record.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

namespace miravelt {
namespace {

// A page that answers each wait with the next of its keys, and ends the run
// when it has none; its clock moves half a millisecond at every look.
class ScriptedPage final : public Page {
  public:
    PageSession* session = nullptr;
    std::deque<uint16_t> keys;
    struct Kept {
        std::vector<uint8_t> display, marks;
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
        kept.push_back({{display.begin(), display.end()}, {marks.begin(), marks.end()}});
    }
    void waitForEvent(double timeoutMs) override {
        if (!keys.empty()) {
            session->host().pressKey(keys.front());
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
};

std::vector<uint16_t> typed(std::string_view text) { return {text.begin(), text.end()}; }

struct PageRun {
    ScriptedPage page;
    PageSession session{page};
    explicit PageRun(std::vector<uint16_t> keys) {
        page.session = &session;
        page.keys.assign(keys.begin(), keys.end());
        EXPECT_EQ(session.recover(), "");
        EXPECT_EQ(session.run({}), 0);
    }
};

std::vector<uint8_t> canvasOf(const std::vector<uint8_t>& display) {
    std::vector<uint8_t> canvas;
    for (int p = 0; p < 3; ++p)
        canvas.insert(canvas.end(), display.begin() + p * PlaneWindowBytes,
                      display.begin() + p * PlaneWindowBytes + CanvasBytes);
    return canvas;
}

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
