#pragma once
// A machine whose printer puts its bytes on a paper in memory, with a host that
// types a key at a chosen poll, and the printout stated pixel by pixel.

#include "app/command_table.h"
#include "core/context.h"
#include "core/menu_strip.h"
#include "display/pixel.h"
#include "output/printout.h"

#include <memory>
#include <optional>
#include <vector>

namespace miravelt::test {

struct Paper {
    std::vector<uint8_t> bytes;
    bool connected = true;
    std::optional<std::size_t> failAfter; // the printer goes away after this many bytes
    int fullWrites = 0;                   // writes answered "full" before the printer takes bytes
    int printouts = 0;
    std::vector<bool> finished; // `complete` of each finished printout
};

class PaperSink : public PrinterSink {
  public:
    explicit PaperSink(std::shared_ptr<Paper> paper) : paper_(std::move(paper)) {}
    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string& message) override {
        taken = 0;
        if (paper_->fullWrites > 0) {
            --paper_->fullWrites;
            return Outcome::Full;
        }
        for (uint8_t b : bytes) {
            if (paper_->failAfter && paper_->bytes.size() >= *paper_->failAfter) {
                message = "the paper ran out";
                return Outcome::Failed;
            }
            paper_->bytes.push_back(b);
            ++taken;
        }
        return Outcome::Taken;
    }
    PrinterNotice finish(bool complete) override {
        paper_->finished.push_back(complete);
        return {};
    }

  private:
    std::shared_ptr<Paper> paper_;
};

// Types a key when the program asks for the (n + 1)-th time whether one is waiting.
class KeyAtPollHost : public InputHost {
  public:
    std::optional<int> keyAtPoll;
    int polls = 0;
    void waitForInput(Machine& machine) override { machine.requestShutdown(); }
    void pollInput(Machine& machine) override {
        if (keyAtPoll && polls++ == *keyAtPoll) machine.putKey('X');
    }
};

struct PrintRig {
    std::shared_ptr<Paper> paper = std::make_shared<Paper>();
    std::vector<std::string> reports;
    Machine machine{config()};
    Context ctx{machine, programCommands()};
    KeyAtPollHost host;

    PrintRig() {
        machine.attachHost(&host);
        saveMenuStrip(ctx); // as the Dump menu leaves it
    }
    ~PrintRig() { machine.attachHost(nullptr); }

    MachineConfig config() {
        MachineConfig c;
        c.printer = [paper = paper](PrinterNotice&) -> std::unique_ptr<PrinterSink> {
            ++paper->printouts;
            if (!paper->connected) return nullptr;
            return std::make_unique<PaperSink>(paper);
        };
        c.printerReport = [this](const PrinterNotice& n) { reports.push_back(n.message); };
        return c;
    }
    // Changes the picture with the strip out of the way.
    template <typename Change> void paint(Change change) {
        restoreMenuStrip(ctx);
        change(machine.display);
        saveMenuStrip(ctx);
    }
    std::vector<uint8_t> displayBytes() const {
        auto b = machine.display.bytes();
        return {b.begin(), b.end()};
    }
};

// The printout stated from the colours of the pixels: the set-up, `bands`
// bands, and the closing reset.
inline std::vector<uint8_t> expectedPrintout(const DisplayMemory& d, PrintOrientation o, int margin,
                                             bool reverse, int bands) {
    auto color = [&](int x, int y) { return static_cast<uint8_t>(pixelColor(d, x, y) ^ (reverse ? 7 : 0)); };
    std::vector<uint8_t> s = {0x1B, 0x40, 0x1B, 0x41, 0x08};
    const int columns = o == PrintOrientation::Upright ? 720 : 900;
    for (int b = 0; b < bands; ++b) {
        s.insert(s.end(), static_cast<std::size_t>(margin), 0x20);
        s.insert(s.end(),
                 {0x1B, 0x4C, static_cast<uint8_t>(columns % 256), static_cast<uint8_t>(columns / 256)});
        if (o == PrintOrientation::Upright) {
            for (int x = 0; x < 720; ++x) {
                uint8_t byte = 0;
                for (int r = 0; r < 8; ++r)
                    if (8 * b + r < 300 && color(x, 8 * b + r) != 0) byte |= static_cast<uint8_t>(0x80 >> r);
                s.push_back(byte);
            }
        } else {
            for (int y = 299; y >= 0; --y)
                for (int plane = 0; plane < 3; ++plane) {
                    uint8_t byte = 0;
                    for (int i = 0; i < 8; ++i)
                        if (color(8 * b + i, y) & (1 << plane)) byte |= static_cast<uint8_t>(0x80 >> i);
                    s.push_back(byte);
                }
        }
        s.insert(s.end(), {0x0D, 0x0A});
    }
    s.insert(s.end(), {0x1B, 0x40});
    return s;
}

// The same, for the picture under a rig's shown strip.
inline std::vector<uint8_t> expectedPrintout(PrintRig& rig, PrintOrientation o, int margin, bool reverse,
                                             int bands) {
    restoreMenuStrip(rig.ctx);
    auto s = expectedPrintout(rig.machine.display, o, margin, reverse, bands);
    saveMenuStrip(rig.ctx);
    return s;
}

// Where band b's bit image starts in a printout with that margin.
inline std::size_t bandImageOffset(PrintOrientation o, int margin, int band) {
    const std::size_t columns = o == PrintOrientation::Upright ? 720 : 900;
    return 5 + static_cast<std::size_t>(band) * (static_cast<std::size_t>(margin) + 4 + columns + 2) +
           static_cast<std::size_t>(margin) + 4;
}

} // namespace miravelt::test
