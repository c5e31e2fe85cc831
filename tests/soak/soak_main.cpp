// The soak: the headless program under the sanitizers on seeded random
// sessions. Each session must end with status 0 and no sanitizer report;
// with the kill check, the same session ended by a kill and followed
// by a start that only quits must leave the same picture and the same
// history of the picture as its clean end.
//
//   miravelt_soak --program PATH [--events N] [--seed S] [--jobs J]
//                 [--no-kill-check] [--folder DIR]
//
// A failing session is kept in its folder with its script and pictures.

#include "platform/host/history_file.h"
#include "platform/video/display_memory.h"
#include "soak/soak_script.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace miravelt;
using namespace miravelt::soak;

namespace {

// Only the program has no usable default. An empty folder makes main choose one in the system's
// temporary directory.
struct Options {
    fs::path program;
    uint64_t events = 100'000;
    uint64_t seed = 1;
    unsigned jobs = 1;
    bool killCheck = true;
    fs::path folder;
};

// Longer than any session may take, even under the sanitizers on a busy machine.
constexpr auto RunLimit = std::chrono::minutes(5);

// The defaults describe a run that never started: status -1 is not a clean end, so a failed spawn
// needs no flag of its own.
struct RunEnd {
    int exitStatus = -1;
    int signal = 0;
    bool timedOut = false;
    std::string err;
};

// A file that cannot be opened reads as empty text, which firstDifference then reports as a wrong
// size.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Going through char loses nothing: the conversion to uint8_t wraps modulo 256, so a char of -1
// becomes 0xFF again.
std::vector<uint8_t> readBytes(const fs::path& path) {
    const std::string text = readText(path);
    return {text.begin(), text.end()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// program is started on it.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program on a script in a folder, on the display file there.
RunEnd runProgram(const fs::path& program, const fs::path& folder, const std::string& script) {
    const std::string err = (folder / "stderr.txt").string();
    const std::string dir = folder.string();
    // The mouse on port 1 and undo on from the start, so that mouse bursts and F1 count at once;
    // printouts go to one file in the session's folder.
    std::vector<std::string> args = {program.string(), "--headless",  "--script",    script,
                                     "--display",      "display.mem", "--mouse",     "1",
                                     "--undo",         "--printer",   "printout.prn"};
    // These pointers lead into the strings of args, which must neither grow nor go away before the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they were added. With the folder entered first,
    // display.mem, printout.prn and ../run.script are found relative to it, and the soak's own
    // working directory, which all its threads share, stays as it was.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    RunEnd end;
    // posix_spawn returns an error number instead of setting errno. On failure there is no child
    // to wait for, so the function leaves before the loop.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        end.err = "cannot start " + program.string();
        posix_spawn_file_actions_destroy(&actions);
        return end;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto giveUp = std::chrono::steady_clock::now() + RunLimit;
    int status = 0;
    // Polls with growing pauses, so that short runs are noticed quickly and long ones cost little:
    // 200, 400, 800 microseconds and so on up to 12,800, then 20,000 each time, as 25,600 is over
    // the cap.
    for (auto pause = std::chrono::microseconds(200);;
         pause = std::min(pause * 2, std::chrono::microseconds(20'000))) {
        // With WNOHANG the call returns 0 while the child is still running and its pid once it has
        // ended.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            // This wait may block, as the kill cannot be ignored. It collects the child, which
            // would otherwise stay behind as a zombie, and fills in the status read below.
            waitpid(pid, &status, 0);
            end.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(pause);
    }
    // At most one of the two holds, so the other field keeps its default: a normal end leaves
    // signal at 0, and a death by signal leaves exitStatus at -1.
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.err = readText(err);
    return end;
}

// The time limit is tested first because a run stopped for it also carries the signal that stopped
// it.
std::string describe(const RunEnd& end) {
    std::string text = end.timedOut ? "did not end in time"
                       : end.signal ? "ended by signal " + std::to_string(end.signal)
                                    : "ended with status " + std::to_string(end.exitStatus);
    if (!end.err.empty()) text += ", standard error:\n" + end.err;
    return text;
}

// The program may report on standard error (a printout, a line that closed); a
// sanitizer's report is told by its own words.
bool sanitizerReported(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

// The report is searched even when the status is 0, because the undefined behaviour sanitizer by
// default prints its finding and lets the program go on.
bool cleanEnd(const RunEnd& end) {
    return !end.timedOut && end.signal == 0 && end.exitStatus == 0 && !sanitizerReported(end.err);
}

// The picture and the screen; the rows kept under a strip are not the picture.
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Comes before the loop, which reads both files up to DisplayMemoryBytes without further
    // checks.
    if (a.size() != DisplayMemoryBytes || b.size() != DisplayMemoryBytes)
        return "a display file of the wrong size";
    // Below TextCharsOffset the offset within each plane window decides: bytes from CanvasBytes on
    // are skipped. From TextCharsOffset on every byte counts. The result names the first
    // difference, and an empty text means there is none.
    for (std::size_t i = 0; i < DisplayMemoryBytes; ++i) {
        const bool underStrip =
            i < TextCharsOffset && i % PlaneWindowBytes >= static_cast<std::size_t>(CanvasBytes);
        if (!underStrip && a[i] != b[i]) return "byte " + std::to_string(i);
    }
    return {};
}

// The states of the history beside a display file, and its position, as one text to compare.
std::string historyIn(const fs::path& folder) {
    HistoryFile file;
    std::string error;
    if (!file.open(HistoryFile::pathFor(folder / "display.mem"), error)) return "no history: " + error;
    // The position goes in front, so two histories with the same states but a different current
    // one still compare as different.
    std::string text = std::to_string(file.position()) + ":";
    for (std::size_t i = 0; i < file.count(); ++i) {
        std::string problem;
        const auto state = file.read(i, problem);
        text += state ? std::string(state->begin(), state->end()) + "|" : "unreadable: " + problem;
    }
    return text;
}

// One object shared by all workers. The options and lengths are filled in before the threads start
// and only read afterwards; what changes during the run is atomic or, for the printing, under the
// mutex.
struct Soak {
    Options options;
    std::vector<uint64_t> lengths;
    std::atomic<std::size_t> nextSession{0};
    std::atomic<bool> failed{false};
    std::mutex report;

    void fail(uint64_t index, const fs::path& folder, const std::string& what) {
        // Set before waiting for the lock, so that other workers stop taking sessions without
        // waiting for the report to be printed.
        failed = true;
        std::lock_guard lock(report);
        std::fprintf(stderr,
                     "soak: session %llu of seed %llu failed: %s\n  kept in %s (run.script on start.mem;"
                     " kill.script then quit.script for the kill check)\n",
                     static_cast<unsigned long long>(index), static_cast<unsigned long long>(options.seed),
                     what.c_str(), folder.c_str());
    }

    // Runs one session cleanly and, with the kill check, a second time up to a kill and through a
    // restart, then compares what both left behind. The folder is removed only on the last line,
    // so each early return through fail keeps it for a later look.
    void runSession(uint64_t index) {
        const SoakSession session = soakSession(options.seed, index, lengths[index]);
        const fs::path folder = options.folder / ("session-" + std::to_string(index));
        fs::create_directories(folder / "clean");
        const std::string picture(session.picture.begin(), session.picture.end());
        writeBytes(folder / "start.mem", picture);
        writeBytes(folder / "run.script", session.script);
        // Each run gets its own copy to work on, and start.mem stays as it was for repeating the
        // session.
        writeBytes(folder / "clean" / "display.mem", picture);
        const RunEnd clean = runProgram(options.program, folder / "clean", "../run.script");
        if (!cleanEnd(clean)) return fail(index, folder, "the run " + describe(clean));
        if (options.killCheck) {
            fs::create_directories(folder / "killed");
            writeBytes(folder / "kill.script", session.script + "kill\n");
            // Enter is for the banner, which takes the first key; Q and Y then quit.
            writeBytes(folder / "quit.script", "key Enter\ntype QY\n");
            writeBytes(folder / "killed" / "display.mem", picture);
            const RunEnd killed = runProgram(options.program, folder / "killed", "../kill.script");
            // A session that chose Quit itself ends before its kill.
            if (killed.signal != SIGKILL && !cleanEnd(killed))
                return fail(index, folder, "the run ending in a kill " + describe(killed));
            // Uses the same folder again, so it starts on the display file and history the killed
            // run left. Its standard error replaces the file of that run, whose text is already
            // held in killed.
            const RunEnd restart = runProgram(options.program, folder / "killed", "../quit.script");
            if (!cleanEnd(restart))
                return fail(index, folder, "the start after the kill " + describe(restart));
            // Compared only now, after the restart has ended cleanly, so the restart's own work on
            // the files is part of what is checked.
            const std::string difference = firstDifference(readBytes(folder / "clean" / "display.mem"),
                                                           readBytes(folder / "killed" / "display.mem"));
            if (!difference.empty())
                return fail(index, folder,
                            "a kill and a clean end leave different pictures, first at " + difference);
            if (historyIn(folder / "clean") != historyIn(folder / "killed"))
                return fail(index, folder, "a kill and a clean end leave different histories of the picture");
        }
        fs::remove_all(folder);
    }

    void work() {
        // The atomic increment hands each index to one worker only. A failure elsewhere is seen
        // between sessions, so a session already running is finished first.
        for (std::size_t i = nextSession++; i < lengths.size() && !failed; i = nextSession++) runSession(i);
    }
};

// Returns false for an unknown argument or a missing program. A value that is no number leaves as
// an exception from std::stoull, which main catches.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value it takes. With nothing left it gives an empty text, so a final
        // --events ends as a number error.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--program")
            options.program = value();
        else if (arg == "--events")
            options.events = std::stoull(value());
        else if (arg == "--seed")
            options.seed = std::stoull(value());
        else if (arg == "--jobs")
            options.jobs = static_cast<unsigned>(std::max(1ull, std::stoull(value())));
        else if (arg == "--no-kill-check")
            options.killCheck = false;
        else if (arg == "--folder")
            options.folder = value();
        else
            return false;
    }
    return !options.program.empty();
}

} // namespace

// Ends with 0 when all sessions were clean, 1 when one failed and 2 for a bad command line.
int main(int argc, char** argv) {
    Soak soak;
    try {
        if (!parseOptions(argc, argv, soak.options)) {
            std::fputs(
                "usage: miravelt_soak --program PATH [--events N] [--seed S] [--jobs J] [--no-kill-check]"
                " [--folder DIR]\n",
                stderr);
            return 2;
        }
    } catch (const std::exception&) {
        std::fputs("miravelt_soak: numbers expected\n", stderr);
        return 2;
    }
    Options& options = soak.options;
    // Needed because the child enters the session's folder before the program is started, where a
    // relative path would lead elsewhere.
    options.program = fs::absolute(options.program);
    if (options.folder.empty())
        options.folder = fs::temp_directory_path() / ("miravelt-soak-" + std::to_string(getpid()));
    fs::create_directories(options.folder);
    // Settled before any worker starts, so the number of jobs changes who runs a session but not
    // what is in it.
    soak.lengths = soakSessionLengths(options.seed, options.events);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < options.jobs; ++j) workers.emplace_back([&soak] { soak.work(); });
    for (auto& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Leaves the folder in place, with the failed sessions in it.
    if (soak.failed) return 1;
    // Removes the whole folder, also one named with --folder.
    fs::remove_all(options.folder);
    // The count printed is the one asked for; sessions can run a few events over it.
    std::printf("soak: %llu events in %zu sessions, seed %llu, kill check %s: all clean, %.1f s\n",
                static_cast<unsigned long long>(options.events), soak.lengths.size(),
                static_cast<unsigned long long>(options.seed), options.killCheck ? "on" : "off", seconds);
    return 0;
}
