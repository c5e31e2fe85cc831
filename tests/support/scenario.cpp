/*
 * Runs the program through the shell inside a scratch folder and gives back its exit status and
 * output, with helpers that make and read display memory dumps. The script goes in as a file, and
 * the output is read back from files in the same folder. When a second build is named, the run is
 * handed to runOnBothBuilds as a function to call with either program.
 */
#include "support/scenario.h"

#include "platform/video/display_memory.h"
#include "support/second_build.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace miravelt::test {

ScratchDir::ScratchDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("miravelt-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Paths here are made by the tests themselves; quoting keeps spaces safe.
std::string quoted(const std::string& s) { return "'" + s + "'"; }
} // namespace

ScenarioRun runScript(const ScratchDir& dir, const std::string& script,
                      const std::vector<std::string>& extraArgs, const std::string& displayName) {
    {
        // The inner block closes the stream, so the script is wholly on disk before the program
        // starts.
        std::ofstream out(dir / "run.script");
        out << script;
    }
    std::string arguments = " --headless --script run.script --display " + quoted(displayName);
    for (const auto& arg : extraArgs) arguments += " " + quoted(arg);
    arguments += " >stdout.txt 2>stderr.txt </dev/null";
    const auto runWith = [&](const std::string& program) {
        ScenarioRun run;
        const int raw =
            std::system(("cd " + quoted(dir.path().string()) + " && " + program + arguments).c_str());
        // Stays -1 when the shell did not exit normally, so no exit status can be mistaken for it.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readText(dir / "stdout.txt");
        run.err = readText(dir / "stderr.txt");
        return run;
    };
    if (const std::string second = secondBuildCommand(); !second.empty())
        return runOnBothBuilds(dir.path(), second, runWith, quoted(MIRAVELT_BINARY));
    return runWith(quoted(MIRAVELT_BINARY));
}

std::vector<uint8_t> patternedDisplay() {
    std::vector<uint8_t> bytes(DisplayMemoryBytes, 0);
    // The factors 5, 6 and 7 set the planes apart: byte 100 is 245, 89 and 189 in turn. Bytes
    // beyond the Canvas stay 0.
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < CanvasBytes; ++i)
            bytes[static_cast<std::size_t>(p * 32768 + i)] = static_cast<uint8_t>((i * (p + 5)) ^ (i / 92));
    return bytes;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    const std::string text = readText(path);
    return {text.begin(), text.end()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string dumpTextRow(const std::vector<uint8_t>& dump, int row) {
    if (dump.size() < DisplayMemoryBytes) return {};
    const auto* start = dump.data() + TextCharsOffset + row * TextColumns;
    return {start, start + TextColumns};
}

uint8_t dumpPixel(const std::vector<uint8_t>& dump, int x, int y) {
    // Pixels lie in 16-bit words, low byte first, the leftmost in the top bit: x = 18 is in the
    // word at byte 2 of its row, under mask 0x2000. Each plane gives one bit of the colour.
    const int offset = RowBytes * y + 2 * (x >> 4);
    const uint16_t mask = static_cast<uint16_t>(0x8000u >> (x & 15));
    uint8_t color = 0;
    for (int p = 0; p < 3; ++p) {
        const auto* w = dump.data() + p * PlaneWindowBytes + offset;
        if ((w[0] | (w[1] << 8)) & mask) color |= static_cast<uint8_t>(1 << p);
    }
    return color;
}

} // namespace miravelt::test
