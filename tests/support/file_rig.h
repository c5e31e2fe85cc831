#pragma once
// A fresh machine and program state whose drive C: is a folder in memory of
// the test's own, with the BlockBuffer allocated as at start-up.

#include "core/context.h"
#include "platform/memory/memory_folder.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace miravelt::test {

inline MachineConfig configWithDriveC(std::shared_ptr<HostFolder> folder) {
    MachineConfig config;
    config.drives[DriveC] = std::move(folder);
    return config;
}

// What the file rigs share, over whatever drive C: stands on.
struct RigOverDriveC {
    Machine machine;
    Context ctx{machine};

    explicit RigOverDriveC(std::shared_ptr<HostFolder> driveC)
        : machine(configWithDriveC(std::move(driveC))) {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
    }

    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t c : codes) machine.keyboardBuffer().put(c);
    }
    std::string textRow(int row = 24) const {
        std::string s;
        for (int k = 0; k < TextColumns; ++k)
            s += static_cast<char>(machine.display.readChar(row * TextColumns + k));
        return s;
    }
    uint8_t attributeAt(int column, int row = 24) const {
        return machine.display.readAttribute(row * TextColumns + column);
    }
    std::vector<uint8_t> planes() const {
        auto b = machine.display.bytes();
        return {b.begin(), b.begin() + 3 * 32768};
    }
    // Random words in the Canvas of every plane, with runs of equal words among them.
    void paintNoise(unsigned seed) {
        std::mt19937 random(seed);
        for (Plane p : AllPlanes) {
            auto bytes = machine.display.planeBytes(p);
            for (int i = 0; i < CanvasBytes; i += 2) {
                const uint16_t w = random() % 4 == 0 ? 0 : static_cast<uint16_t>(random());
                bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(w);
                bytes[static_cast<std::size_t>(i) + 1] = static_cast<uint8_t>(w >> 8);
            }
        }
    }
};

struct FileRig : RigOverDriveC {
    // Shares its tree with the machine's drive C:.
    MemoryFolder driveC;

    FileRig() : FileRig(MemoryFolder{}) {}

    void putFile(const std::string& hostName, std::vector<uint8_t> bytes) {
        driveC.putFile(hostName, std::move(bytes));
    }
    // A file of one byte for each name.
    void files(const std::vector<std::string>& names) {
        for (const std::string& name : names) putFile(name, {0});
    }
    // The bytes of a file of the folder; empty when there is none.
    std::vector<uint8_t> fileBytes(const std::string& hostName) const {
        return driveC.file(hostName).value_or(std::vector<uint8_t>{});
    }
    // The host names in the folder, sorted.
    std::vector<std::string> hostNames() const { return driveC.names(); }

  private:
    explicit FileRig(MemoryFolder folder)
        : RigOverDriveC(std::make_shared<MemoryFolder>(folder)), driveC(std::move(folder)) {}
};

} // namespace miravelt::test
