// A save that fails on a real disk (a folder that refuses the file, a size
// limit reached midway) never costs the user the older file of that name.

#include "core/block_buffer.h"
#include "core/cursor.h"
#include "files/block_file.h"
#include "files/pattern_file.h"
#include "files/picture_file.h"
#include "support/disk_file_rig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace miravelt {
namespace {

using test::DiskFileRig;

struct Kind {
    const char* name;
    void (*prepare)(DiskFileRig&);
    bool (*save)(Context&, std::string_view);
    rlim_t midwayLimitBytes; // smaller than the new file, larger than its first write
};

const Kind Kinds[] = {
    {"OLD.PIC", [](DiskFileRig& rig) { rig.paintNoise(9); },
     [](Context& ctx, std::string_view name) {
         savePicture(ctx, name);
         return ctx.machine.files.criticalErrorFlag == 0;
     },
     3 * TransferChunkBytes},
    {"OLD.BLK",
     [](DiskFileRig& rig) {
         rig.paintNoise(10);
         rig.ctx.input.anchor = {15, 160};
         rig.ctx.input.cursor = {287, 11};
         normaliseBlock(rig.ctx);
         captureBlock(rig.ctx);
     },
     [](Context& ctx, std::string_view name) { return writeBlockFile(ctx, name, 272, 149); }, 6000},
    {"OLD.PAT", [](DiskFileRig& rig) { rig.ctx.pattern.paintPattern = mixPattern(2, 5); },
     [](Context& ctx, std::string_view name) { return writePatternFile(ctx, name); }, 100},
};

const std::vector<uint8_t> OldBytes = {'o', 'l', 'd', 0, 1, 2, 3, 0xFF};

TEST(FailedSave, ReadOnlyFolderKeepsTheOldFile) {
    for (const Kind& kind : Kinds) {
        DiskFileRig rig;
        kind.prepare(rig);
        test::writeBytes(rig.dir / kind.name, OldBytes);
        chmod(rig.dir.path().c_str(), 0555);
        const int saved = test::inChild([&] { return kind.save(rig.ctx, kind.name) ? 1 : 0; }, true);
        chmod(rig.dir.path().c_str(), 0755);
        EXPECT_EQ(saved, 0) << kind.name;
        EXPECT_EQ(test::readBytes(rig.dir / kind.name), OldBytes) << kind.name;
        EXPECT_EQ(rig.hostNames(), std::vector<std::string>{kind.name}) << kind.name;
    }
}

TEST(FailedSave, FileSizeLimitMidwayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (const Kind& kind : Kinds) {
        DiskFileRig rig;
        kind.prepare(rig);
        test::writeBytes(rig.dir / kind.name, OldBytes);
        const int saved = test::inChild([&] {
            const rlimit limit{kind.midwayLimitBytes, kind.midwayLimitBytes};
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of ending the process
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            return kind.save(rig.ctx, kind.name) ? 1 : 0;
        });
        EXPECT_EQ(saved, 0) << kind.name;
        EXPECT_EQ(test::readBytes(rig.dir / kind.name), OldBytes) << kind.name;
        EXPECT_EQ(rig.hostNames(), std::vector<std::string>{kind.name}) << kind.name;

        // Without the limit the same save replaces the file and keeps its permissions.
        chmod((rig.dir / kind.name).c_str(), 0640);
        EXPECT_TRUE(kind.save(rig.ctx, kind.name)) << kind.name;
        EXPECT_NE(test::readBytes(rig.dir / kind.name), OldBytes) << kind.name;
        EXPECT_GT(test::readBytes(rig.dir / kind.name).size(), kind.midwayLimitBytes) << kind.name;
        EXPECT_EQ(rig.hostNames(), std::vector<std::string>{kind.name}) << kind.name;
        struct stat info {};
        stat((rig.dir / kind.name).c_str(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << kind.name;
    }
}

} // namespace
} // namespace miravelt
