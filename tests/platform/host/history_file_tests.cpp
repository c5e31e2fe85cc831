// The picture's history on the disk: the rules of every store, kept across
// openings and rewrites, flushed on its thread or in the caller; an end cut short dropped and a file that is
// no history left alone; a disk that fills up; and kills at many moments of the writes of a history of 1,000
// states, after which every state is whole.

#include "platform/host/history_file.h"
#include "platform/memory/memory_history.h"
#include "support/disk_file_rig.h"
#include "support/history_cases.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace miravelt {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

std::unique_ptr<HistoryFile> opened(const fs::path& path, uint64_t rewriteBytes = HistoryRewriteDeadBytes,
                                    HistoryFlushing flushing = HistoryFlushing::OnThread) {
    auto file = std::make_unique<HistoryFile>(rewriteBytes, flushing);
    std::string error;
    EXPECT_TRUE(file->open(path, error)) << error;
    return file;
}

// Flushed on its thread or in the caller (the builds without threads), the file is the same.
constexpr HistoryFlushing BothFlushings[] = {HistoryFlushing::OnThread, HistoryFlushing::InCaller};

const char* nameOf(HistoryFlushing flushing) {
    return flushing == HistoryFlushing::OnThread ? "flushed on its thread" : "flushed in the caller";
}

TEST(HistoryFile, KeepsTheRulesOfEveryStoreOnTheDiskAndAcrossRewrites) {
    // 1: every batch rewrites the file, the states still kept alone in it.
    for (const HistoryFlushing flushing : BothFlushings) {
        for (const uint64_t rewriteBytes : {HistoryRewriteDeadBytes, uint64_t{1}}) {
            for (const test::HistoryCase& c : test::historyCases()) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", rewritten at " << rewriteBytes << ", " << nameOf(flushing));
                ScratchDir dir;
                const fs::path path = dir / "display.mem.history";
                {
                    auto file = opened(path, rewriteBytes, flushing);
                    test::applyHistoryOps(*file, c.ops);
                    test::expectHistory(*file, c.tags, c.position); // some still in memory
                    file->settle();
                    test::expectHistory(*file, c.tags, c.position);
                }
                auto again = opened(path, rewriteBytes, flushing);
                EXPECT_EQ(again->notice(), "");
                test::expectHistory(*again, c.tags, c.position);
            }
        }
    }
}

// A history of three states whose last record is damaged as a kill or a
// failing disk would leave it: opened again, the records before it are all
// there, the end is dropped, and the history goes on from there.
TEST(HistoryFile, AnEndCutShortOrDamagedIsDroppedAndTheHistoryGoesOn) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>& bytes, std::size_t lastRecord);
        std::vector<int> left;
    };
    const Case cases[] = {
        {"cut inside the last record's head",
         [](std::vector<uint8_t>& b, std::size_t last) { b.resize(last + 10); },
         {1, 2}},
        {"cut inside the last state", [](std::vector<uint8_t>& b, std::size_t) { b.pop_back(); }, {1, 2}},
        {"a byte of the last state changed",
         [](std::vector<uint8_t>& b, std::size_t) { b.back() ^= 0x40; },
         {1, 2}},
        {"the last record of an unknown kind",
         [](std::vector<uint8_t>& b, std::size_t last) { b[last] = 9; },
         {1, 2}},
        {"the last record claiming more bytes than the file holds",
         [](std::vector<uint8_t>& b, std::size_t last) { b[last + 6] = 0x0F; },
         {1, 2}},
        {"the last state numbered below the one it follows, its CRC made to fit",
         [](std::vector<uint8_t>& b, std::size_t last) {
             b[last + 8] = 1;
             uLong crc = crc32(0L, Z_NULL, 0);
             crc = crc32(crc, &b[last], 24);
             crc = crc32(crc, &b[last + HistoryRecordHeadBytes],
                         static_cast<uInt>(b.size() - last - HistoryRecordHeadBytes));
             for (int i = 0; i < 4; ++i) b[last + 24 + i] = static_cast<uint8_t>(crc >> (8 * i));
         },
         {1, 2}},
        {"a few bytes after the last whole record",
         [](std::vector<uint8_t>& b, std::size_t) {
             b.insert(b.end(), {1, 0, 0, 0, 7});
         },
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path path = dir / "h.history";
        auto keep = [&](int tag) {
            std::string problem;
            EXPECT_TRUE(opened(path)->append(test::stateOf(tag), problem)) << problem;
        };
        keep(1);
        keep(2);
        const std::size_t last = readBytes(path).size();
        keep(3);
        auto bytes = readBytes(path);
        c.damage(bytes, last);
        writeBytes(path, bytes);

        {
            auto file = opened(path);
            EXPECT_NE(file->notice(), "");
            test::expectHistory(*file, c.left, c.left.size() - 1);
            std::string problem;
            file->append(test::stateOf(4), problem);
        }
        std::vector<int> after = c.left;
        after.push_back(4);
        auto again = opened(path);
        EXPECT_EQ(again->notice(), "");
        test::expectHistory(*again, after, after.size() - 1);
    }
}

TEST(HistoryFile, AFileThatIsNoHistoryIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& path);
    };
    const Case cases[] = {
        {"empty", [](const fs::path& p) { writeBytes(p, {}); }},
        {"another magic", [](const fs::path& p) { writeBytes(p, std::vector<uint8_t>(64, 'x')); }},
        {"another version",
         [](const fs::path& p) {
             std::vector<uint8_t> header(HistoryHeaderBytes, 0);
             std::memcpy(header.data(), HistoryMagic, 8);
             header[8] = 2;
             writeBytes(p, header);
         }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a history",
         [](const fs::path& p) {
             opened(p.string() + ".real");
             fs::create_symlink(p.filename().string() + ".real", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path path = dir / "h.history";
        c.make(path);
        const bool folder = fs::is_directory(path);
        const auto before = folder ? std::vector<uint8_t>{} : readBytes(path);
        HistoryFile file;
        std::string error;
        EXPECT_FALSE(file.open(path, error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        if (!folder) {
            EXPECT_EQ(readBytes(path), before);
        }
    }
}

// The state that never came before, for state number n of a long history:
// its number in its first bytes, and a size of its own.
std::vector<uint8_t> numberedState(uint32_t n) {
    std::vector<uint8_t> state(8 + (n * 53) % 180);
    for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<uint8_t>(n * 7 + i);
    for (int i = 0; i < 4; ++i) state[static_cast<std::size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    return state;
}

// Step i of a long run: now and then a step back first, then a new state,
// then the oldest dropped beyond 1,000. `after` is asked after each operation
// and ends the step when it says so.
bool historyStep(HistoryStore& store, uint32_t i, const std::function<bool()>& after = nullptr) {
    auto done = [&] { return after && after(); };
    if (i % 7 == 3 && store.position() > 0) {
        store.moveTo(store.position() - 1);
        if (done()) return true;
    }
    std::string problem;
    store.append(numberedState(1000 + i), problem);
    if (done()) return true;
    while (store.count() > 1000) {
        store.drop(0);
        if (done()) return true;
    }
    return false;
}

void fillThousand(HistoryStore& store) {
    std::string problem;
    for (uint32_t n = 0; n < 1000; ++n) store.append(numberedState(n), problem);
}

// Every state a store gives back, and its position.
struct Snapshot {
    std::vector<std::optional<std::vector<uint8_t>>> states;
    std::size_t position;
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshotOf(HistoryStore& store) {
    Snapshot s{{}, store.position()};
    for (std::size_t i = 0; i < store.count(); ++i) {
        std::string problem;
        s.states.push_back(store.read(i, problem));
    }
    return s;
}

// Whether the file holds the history of some moment of the steps from `from`
// to `to` (an operation of a step at a time), after the steps before `from`.
bool heldAtSomeMoment(HistoryStore& file, uint32_t from, uint32_t to) {
    const Snapshot held = snapshotOf(file);
    MemoryHistory expected;
    fillThousand(expected);
    for (uint32_t i = 0; i < from; ++i) historyStep(expected, i);
    bool found = snapshotOf(expected) == held;
    for (uint32_t i = from; i <= to && !found; ++i)
        historyStep(expected, i, [&] { return found = snapshotOf(expected) == held; });
    return found;
}

TEST(HistoryFile, RewrittenAsStatesAreDroppedItStaysWithinABoundAndKeepsEveryState) {
    for (const HistoryFlushing flushing : BothFlushings) {
        SCOPED_TRACE(nameOf(flushing));
        ScratchDir dir;
        const fs::path path = dir / "h.history";
        MemoryHistory expected;
        fillThousand(expected);
        uint64_t largest = 0;
        {
            auto file = opened(path, 64 * 1024, flushing);
            fillThousand(*file);
            for (uint32_t i = 0; i < 3000; ++i) {
                historyStep(*file, i);
                historyStep(expected, i);
                if (i % 100 == 99) {
                    file->settle();
                    largest = std::max(largest, file->fileBytes());
                }
            }
            EXPECT_EQ(snapshotOf(*file), snapshotOf(expected));
        }
        auto again = opened(path);
        EXPECT_EQ(snapshotOf(*again), snapshotOf(expected));
        // The states kept, their heads, and what may pile up before a rewrite.
        const uint64_t live = HistoryHeaderBytes + expected.stateBytes() + 1000 * HistoryRecordHeadBytes;
        EXPECT_LT(largest, live * 3 / 2 + 64 * 1024 + 100 * 300);
        EXPECT_FALSE(fs::exists(dir / ".h.history.new"));
    }
}

TEST(HistoryFile, ADiskThatFillsUpIsToldOnceAndWhatTheFileHoldsStaysWhole) {
    ScratchDir dir;
    const fs::path path = dir / "h.history";
    {
        auto file = opened(path);
        fillThousand(*file);
    }
    const auto size = static_cast<rlim_t>(readBytes(path).size());
    const int status = test::inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of ending the process
        const rlimit limit{size + 1000, size + 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        auto file = opened(path);
        for (uint32_t i = 0; i < 50; ++i) historyStep(*file, i);
        const std::string told = file->takeProblem();
        if (told.find("cannot write") == std::string::npos || file->takeProblem() != "") return 3;
        // Every state is still there for this run.
        MemoryHistory expected;
        fillThousand(expected);
        for (uint32_t i = 0; i < 50; ++i) historyStep(expected, i);
        return snapshotOf(*file) == snapshotOf(expected) ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    // The file ends at its last whole record.
    auto again = opened(path);
    EXPECT_EQ(again->notice(), "");
    EXPECT_TRUE(heldAtSomeMoment(*again, 0, 50));
}

// How far a child got, in memory it shares with the test: the steps it finished.
struct Progress {
    std::atomic<uint32_t> steps{0};
};

// Every other child flushes in its own calls, rewrites included.
TEST(HistoryFile, KilledAtManyMomentsOfItsWritesAThousandStatesAreWhole) {
    ScratchDir dir;
    const fs::path first = dir / "first.history";
    {
        auto file = opened(first);
        fillThousand(*file);
    }
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress;
    int inRewrite = 0, afterRewrites = 0, attempts = 0;
    // 40 kills at spread moments; on a loaded machine, more until one has come in a rewrite.
    for (int attempt = 0; attempt < 40 || (inRewrite == 0 && attempt < 160); ++attempt, ++attempts) {
        SCOPED_TRACE(attempt);
        const fs::path path = dir / ("h" + std::to_string(attempt) + ".history");
        fs::copy_file(first, path);
        progress->steps = 0;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            HistoryFile file(64 * 1024, BothFlushings[attempt % 2]);
            std::string error;
            if (!file.open(path, error)) _exit(3);
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            // Paced as a fast script drives the program, so that kills come in and out of rewrites.
            for (uint32_t i = 0;; ++i) {
                historyStep(file, i);
                progress->steps = i + 1;
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(25);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>((attempt * 7919) % 120000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (fs::exists(dir / ("." + path.filename().string() + ".new"))) ++inRewrite;
        const uint32_t steps = progress->steps;
        // Some 450 steps make a rewrite due.
        if (steps > 1000) ++afterRewrites;

        // Every step finished is there, and of the next at most a part: every state whole.
        auto file = opened(path);
        EXPECT_TRUE(heldAtSomeMoment(*file, steps, steps)) << steps << " steps";
        fs::remove(path);
    }
    munmap(shared, sizeof(Progress));
    // The kills came in the middle of rewrites and between them, and after several of them.
    EXPECT_GT(inRewrite, 0);
    EXPECT_LT(inRewrite, attempts);
    EXPECT_GT(afterRewrites, 0);
}

} // namespace
} // namespace miravelt
