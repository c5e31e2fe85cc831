// fuzz options: -max_len=190000
//
// The display file on any content: opening refuses every size but the one,
// and a start-up on whatever the memory holds (text, palette, the rows under
// the strip) runs to its end and shows a screen. Bytes beyond the display
// file's 102,307 are its marks file (named for this display file, so that
// what it says is put to use): opening takes any of it, puts back no more
// than a record of the right layout says, and leaves a clear record.

#include "app/program.h"
#include "fuzz_support.h"
#include "platform/host/display_file.h"
#include "platform/video/display_memory.h"
#include "platform/video/marks_record.h"
#include "platform/video/screen_renderer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace miravelt;

namespace {

// The program started on this memory and left at once.
void startAndLeave(std::span<uint8_t> memory) {
    MachineConfig config;
    config.displayBytes = memory;
    config.textOutput = [](const std::string&) {};
    Machine machine(config);
    fuzz::FuzzBytes none(nullptr, 0);
    fuzz::FuzzHost host(none);
    machine.attachHost(&host);
    FUZZ_CHECK(runProgram(machine) == 0);
    machine.attachHost(nullptr);
    const auto frame = renderScreen(machine.display.bytes());
    FUZZ_CHECK(frame.size() == static_cast<std::size_t>(ScreenPixels));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = fuzz::scratchFolder() / "display.mem";
    const std::filesystem::path marksPath = DisplayFile::marksPathFor(path);
    const std::size_t displaySize = std::min(size, DisplayMemoryBytes);
    // No bytes at all stand for no file: a new one is made.
    if (size == 0)
        std::filesystem::remove(path);
    else
        fuzz::writeHostBytes(path, data, displaySize);
    std::vector<uint8_t> marks(data + displaySize, data + size);
    if (marks.empty()) {
        std::filesystem::remove(marksPath);
    } else {
        struct stat info {};
        FUZZ_CHECK(stat(path.c_str(), &info) == 0);
        if (marks.size() >= MarksCheckpointOffset) {
            // This display file's own record, whatever else it says.
            std::vector<uint8_t> named(MarksRecordBytes);
            initialiseMarksRecord(named, static_cast<uint64_t>(info.st_dev),
                                  static_cast<uint64_t>(info.st_ino));
            std::copy_n(named.begin() + MarksDeviceOffset, 16, marks.begin() + MarksDeviceOffset);
        }
        fuzz::writeHostBytes(marksPath, marks.data(), marks.size());
    }
    {
        DisplayFile file;
        std::string error;
        const bool opened = file.open(path, error);
        FUZZ_CHECK(opened == (size == 0 || size >= DisplayMemoryBytes));
        FUZZ_CHECK(opened || !error.empty());
        if (opened) {
            FUZZ_CHECK(file.bytes().size() == DisplayMemoryBytes);
            FUZZ_CHECK(file.marksBytes().size() == MarksRecordBytes);
            FUZZ_CHECK(marksRecordRecognised(file.marksBytes()));
            FUZZ_CHECK(file.marksBytes()[MarksMarkedOffset] == 0 &&
                       file.marksBytes()[MarksStripShownOffset] == 0);
            if (file.recovery() == MarksRecovery::NothingToDo)
                FUZZ_CHECK(size == 0 || std::memcmp(file.bytes().data(), data, displaySize) == 0);
            // Only the Canvas is ever put back; text and palette stay as they were.
            FUZZ_CHECK(size == 0 || std::memcmp(file.bytes().data() + TextCharsOffset, data + TextCharsOffset,
                                                DisplayMemoryBytes - TextCharsOffset) == 0);
            startAndLeave(file.bytes());
        }
    }
    // Any content, cut or padded to the size, is a memory to start on, after
    // any record the rest makes.
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    std::copy_n(data, displaySize, memory.begin());
    marks.resize(MarksRecordBytes);
    std::string problem;
    recoverPicture(memory, marks, problem);
    startAndLeave(memory);
    return 0;
}
