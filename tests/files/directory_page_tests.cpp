#include "app/command_table.h"
#include "files/directory_page.h"

#include "core/file_list.h"
#include "core/keys.h"
#include "platform/memory/memory_folder.h"
#include "support/file_rig.h"

#include <gtest/gtest.h>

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

// The count row of the directory page with drive C: an empty folder whose
// storage has the given room, which is then all free.
std::string countRowOnFreeSpace(uint64_t freeKilobytes) {
    MemoryFolder drive;
    drive.setCapacityBytes(freeKilobytes * 1024);
    Machine machine{test::configWithDriveC(std::make_shared<MemoryFolder>(drive))};
    Context ctx{machine, programCommands()};
    RowAtWait host(20);
    machine.attachHost(&host);
    showDirectory(ctx, FileKind::Picture, FileList{});
    machine.attachHost(nullptr);
    return host.seen;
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
        uint64_t freeKilobytes;
        const char* shown;
    };
    const Case cases[] = {
        {64, "64"},
        {9'999'999'998, "9999999998"},
        {9'999'999'999, "9999999999"},
        {10'000'000'000, "9999999999"},
        {20ull << 30, "9999999999"}, // 20 TB
    };
    for (const Case& c : cases)
        EXPECT_EQ(countRowOnFreeSpace(c.freeKilobytes), countRow(c.shown)) << c.freeKilobytes;
}

} // namespace
} // namespace miravelt
