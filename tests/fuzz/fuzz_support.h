#pragma once
// What the fuzz targets share: reading the fuzzer's bytes as values, a host
// that plays them to the machine as keys and mouse bursts, and a scratch
// folder on the host for the targets that need one, and a fresh program state
// whose drive C: is a folder in memory for the bytes as a file.

#include "app/command_table.h"
#include "core/context.h"
#include "platform/machine.h"
#include "platform/memory/memory_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

namespace miravelt::fuzz {

// A broken promise of the code under test: the fuzzer keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// The targets' own checks tell the fuzzer nothing it needs: they run without
// its coverage hooks, so that going over a whole picture stays quick.
#define FUZZ_CHECKER __attribute__((no_sanitize("coverage")))

FUZZ_CHECKER inline bool allBytesAre(std::span<const uint8_t> bytes, uint8_t value) {
    for (uint8_t b : bytes)
        if (b != value) return false;
    return true;
}

class FuzzBytes {
  public:
    FuzzBytes(const uint8_t* data, std::size_t size) : bytes_(data, size) {}
    bool empty() const { return bytes_.empty(); }
    uint8_t byte() {
        if (bytes_.empty()) return 0;
        const uint8_t b = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return b;
    }
    uint16_t word() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    std::span<const uint8_t> take(std::size_t count) {
        const std::size_t n = count < bytes_.size() ? count : bytes_.size();
        const auto taken = bytes_.first(n);
        bytes_ = bytes_.subspan(n);
        return taken;
    }

  private:
    std::span<const uint8_t> bytes_;
};

// Each time the program waits: a byte below 80h is followed by a key code (two
// bytes, low first); a byte from 80h gives a burst of its low six bits' worth
// of bytes on mouse port 1. When the bytes run out the run is ended.
class FuzzHost : public InputHost {
  public:
    explicit FuzzHost(FuzzBytes& bytes) : bytes_(bytes) {}
    void waitForInput(Machine& machine) override {
        if (bytes_.empty()) {
            machine.requestShutdown();
            return;
        }
        const uint8_t kind = bytes_.byte();
        if (kind < 0x80) {
            machine.keyboardBuffer().put(bytes_.word());
            return;
        }
        machine.serial.receive(1, bytes_.take(kind & 0x3F));
    }
    void pollInput(Machine&) override {}

  private:
    FuzzBytes& bytes_;
};

// A folder of its own for the whole run, removed when the fuzzer ends; in
// memory where there is a tmpfs, so that files there cost next to nothing.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string name = (base / "miravelt-fuzz-XXXXXX").string();
        if (!mkdtemp(name.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(name);
    }();
    return folder;
}

// The bytes as the whole of a host file.
inline void writeHostBytes(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size));
    ::close(fd);
}

// A fresh machine and program state over display memory the target keeps
// (so that no run allocates one), drive C: a folder in memory, nothing
// printed, the BlockBuffer allocated as at start-up.
struct FileContext {
    explicit FileContext(std::span<uint8_t> display)
        : machine(configOver(display, driveC)), ctx(machine, programCommands()) {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
    }
    // The fuzzer's bytes as the whole of a file of drive C:.
    void putFile(const std::string& name, const uint8_t* data, std::size_t size) {
        driveC.putFile(name, std::vector<uint8_t>(data, data + size));
    }
    MemoryFolder driveC;
    Machine machine;
    Context ctx;

  private:
    static MachineConfig configOver(std::span<uint8_t> display, const MemoryFolder& drive) {
        MachineConfig config;
        config.displayBytes = display;
        config.drives[DriveC] = std::make_shared<MemoryFolder>(drive);
        config.textOutput = [](const std::string&) {};
        config.problemOutput = [](const std::string&) {};
        return config;
    }
};

} // namespace miravelt::fuzz
