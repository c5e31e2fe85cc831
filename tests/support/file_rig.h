#pragma once
// A fresh machine and program state whose drive C: is a folder in memory of
// the test's own (and each further drive asked for one of its own), with the
// BlockBuffer allocated as at start-up.

#include "app/command_table.h"
#include "core/context.h"
#include "platform/dos/dos_names.h"
#include "platform/memory/memory_folder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt::test {

inline MachineConfig configWithDriveC(std::shared_ptr<HostFolder> folder) {
    MachineConfig config;
    config.drives[DriveC] = std::move(folder);
    return config;
}

// What the file rigs share, over whatever drives the config gives.
struct RigOverDriveC {
    Machine machine;
    Context ctx{machine, programCommands()};

    explicit RigOverDriveC(std::shared_ptr<HostFolder> driveC)
        : RigOverDriveC(configWithDriveC(std::move(driveC))) {}
    explicit RigOverDriveC(MachineConfig config) : machine(std::move(config)) {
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

// Made before the machine, so that its drives have their folders.
struct MemoryDrives {
    // Each shares its tree with the machine's drive of that letter.
    MemoryFolder driveC;
    std::array<std::optional<MemoryFolder>, DosDriveCount> others{};

    MachineConfig config(std::string_view otherDrives) {
        MachineConfig c = configWithDriveC(std::make_shared<MemoryFolder>(driveC));
        for (char letter : otherDrives) {
            const auto d = static_cast<std::size_t>(letter - 'A');
            others[d].emplace();
            c.drives[d] = std::make_shared<MemoryFolder>(*others[d]);
        }
        return c;
    }
};

struct FileRig : MemoryDrives, RigOverDriveC {
    // otherDrives: capital letters, as "D", each a folder of its own besides C:.
    explicit FileRig(std::string_view otherDrives = "") : RigOverDriveC(config(otherDrives)) {}
    MemoryFolder& drive(char letter) { return *others[static_cast<std::size_t>(letter - 'A')]; }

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
};

} // namespace miravelt::test
