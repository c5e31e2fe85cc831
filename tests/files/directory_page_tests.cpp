#include "files/directory_page.h"

#include "core/file_list.h"
#include "core/keys.h"
#include "support/file_rig.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace miravelt {
namespace {

// Notes one row of the text screen at the first wait and answers it with Esc.
class RowAtWait : public InputHost {
  public:
    explicit RowAtWait(int row) : row_(row) {}
    std::string seen;
    void waitForInput(Machine& machine) override {
        if (seen.empty())
            for (int k = 0; k < TextColumns; ++k)
                seen += static_cast<char>(machine.display.readChar(row_ * TextColumns + k));
        machine.putKey(key::Esc);
    }
    void pollInput(Machine&) override {}

  private:
    int row_;
};

bool writeFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool whole = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return whole;
}

// A mount namespace of this process's own, in which mounts reach no other
// process; as root directly, otherwise inside a user namespace of its own.
bool ownMountNamespace() {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

constexpr int NoNamespace = 77;

// The count row of the directory page with drive C: on an empty tmpfs of the
// given size, which is then all free. The file system is mounted in a child
// process of its own; nothing for a host that allows no mount namespace.
std::optional<std::string> countRowOnFreeSpace(const std::string& tmpfsSize) {
    test::ScratchDir dir;
    const std::filesystem::path drive = dir / "drive";
    const std::filesystem::path seen = dir / "seen.txt";
    std::filesystem::create_directory(drive);
    const int status = test::inChild([&] {
        if (!ownMountNamespace()) return NoNamespace;
        if (mount("none", drive.c_str(), "tmpfs", 0, ("size=" + tmpfsSize).c_str()) != 0) return NoNamespace;
        Machine machine{test::configWithDriveC(drive)};
        Context ctx{machine};
        RowAtWait host(20);
        machine.attachHost(&host);
        showDirectory(ctx, FileKind::Picture, FileList{});
        std::ofstream(seen) << host.seen;
        return 0;
    });
    if (status == NoNamespace) return std::nullopt;
    EXPECT_EQ(status, 0);
    std::ifstream in(seen);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// No files; the free space in kilobytes right-aligned to end in column 24.
std::string countRow(const std::string& freeDigits) {
    std::string row = "      0 files,";
    row += std::string(25 - row.size() - freeDigits.size(), ' ') + freeDigits + " KB free";
    row.resize(TextColumns, ' ');
    return row;
}

TEST(DirectoryPage, FreeSpaceIsShownUpToTenDigits) {
    struct Case {
        const char* tmpfsSize;
        const char* shown;
    };
    // tmpfs rounds its size up to whole 4 KB pages: 9,999,999,999 KB is 10,000,000,000.
    const Case cases[] = {
        {"64k", "64"},
        {"9999999996k", "9999999996"},
        {"9999999999k", "9999999999"},
        {"20t", "9999999999"},
    };
    for (const Case& c : cases) {
        const auto row = countRowOnFreeSpace(c.tmpfsSize);
        if (!row) GTEST_SKIP() << "this host allows no mount namespace for a file system of a given size";
        EXPECT_EQ(*row, countRow(c.shown)) << c.tmpfsSize;
    }
}

} // namespace
} // namespace miravelt
