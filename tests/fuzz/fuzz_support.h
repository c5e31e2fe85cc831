#pragma once
// What the fuzz targets share: reading the fuzzer's bytes as values, and a
// host that plays them to the machine as keys and mouse bursts.

#include "platform/machine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace miravelt::fuzz {

// A broken promise of the code under test: the fuzzer keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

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

} // namespace miravelt::fuzz
