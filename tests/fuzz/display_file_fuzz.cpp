// fuzz options: -max_len=110000
//
// The display file on any content: opening refuses every size but the one,
// and a start-up on whatever the memory holds (text, palette, the rows under
// the strip) runs to its end and shows a screen.

#include "core/program.h"
#include "fuzz_support.h"
#include "platform/display_file.h"
#include "platform/display_memory.h"
#include "platform/screen_renderer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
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
    // No bytes at all stand for no file: a new one is made.
    if (size == 0)
        std::filesystem::remove(path);
    else
        fuzz::writeHostBytes(path, data, size);
    {
        DisplayFile file;
        std::string error;
        const bool opened = file.open(path, error);
        FUZZ_CHECK(opened == (size == 0 || size == DisplayMemoryBytes));
        FUZZ_CHECK(opened || !error.empty());
        if (opened) {
            FUZZ_CHECK(file.bytes().size() == DisplayMemoryBytes);
            FUZZ_CHECK(size == 0 || std::memcmp(file.bytes().data(), data, size) == 0);
            startAndLeave(file.bytes());
        }
    }
    // Any content, cut or padded to the size, is a memory to start on.
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    std::copy_n(data, std::min(size, memory.size()), memory.begin());
    startAndLeave(memory);
    return 0;
}
