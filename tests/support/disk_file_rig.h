#pragma once
// A fresh machine and program state whose drive C: is a scratch folder on
// the host's disk: for what only a real disk shows (permissions, size
// limits, links), with work run in a child process where it must be.

#include "platform/host/posix_folder.h"
#include "support/file_rig.h"
#include "support/scenario.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace miravelt::test {

// Made before the machine, so that drive C: has its folder.
struct ScratchFolderFirst {
    ScratchDir dir;
};

struct DiskFileRig : ScratchFolderFirst, RigOverDriveC {
    DiskFileRig() : RigOverDriveC(openPosixFolder(dir.path())) {}

    // The host names in the folder, sorted.
    std::vector<std::string> hostNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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
