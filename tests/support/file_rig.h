#pragma once
// A fresh machine and program state whose drive C: is a scratch folder of
// the test's own (and each further drive a folder of that letter inside it),
// with the BlockBuffer allocated as at start-up.

#include "core/context.h"
#include "support/scenario.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace miravelt::test {

inline MachineConfig configWithDriveC(const std::filesystem::path& folder,
                                      std::string_view otherDrives = "") {
    MachineConfig config;
    config.driveFolders[DriveC] = folder;
    for (char letter : otherDrives) {
        const std::filesystem::path drive = folder / std::string(1, letter);
        std::filesystem::create_directory(drive);
        config.driveFolders[static_cast<std::size_t>(letter - 'A')] = drive;
    }
    return config;
}

struct FileRig {
    ScratchDir dir;
    Machine machine;
    Context ctx{machine};

    // otherDrives: capital letters, as "D".
    explicit FileRig(std::string_view otherDrives = "") : machine(configWithDriveC(dir.path(), otherDrives)) {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
    }

    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t c : codes) machine.keyboardBuffer().put(c);
    }
    void files(const std::vector<std::string>& names) {
        for (const std::string& name : names) writeBytes(dir / name, {0});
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

    // The host names in the folder, sorted.
    std::vector<std::string> hostNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::ranges::sort(names);
        return names;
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

// Runs work in a child process and gives back its exit status (-1 if it
// did not exit). A child of root runs as nobody, so that folder
// permissions hold for it too.
inline int inChild(const std::function<int()>& work, bool asNobody = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(work());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace miravelt::test
