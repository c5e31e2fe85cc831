// The DOS drives over folders on the host's disk: the cases every drive
// folder must pass, and what only a disk has (links, pipes, mounts).

#include "platform/dos/dos_drive_cases.h"
#include "platform/host/posix_folder.h"
#include "support/disk_test_folder.h"

#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace miravelt::test {
namespace {

// Runs the shared drive cases over folders on disk, then checks what only a real file system
// holds: symbolic links, pipes, devices, free space and folders that will not open. The link, pipe
// and free-space tests build their tree with host calls and look at it through the DOS side of a
// DiskDrives, while the listing test asks the host folder directly. A link is shown when its
// target stays inside the drive and hidden when it leads out.
INSTANTIATE_TEST_SUITE_P(OnTheDisk, DosDriveCases, ::testing::Values(&DiskTestFolder::make));

// The order of the members matters: roots() runs while drives is initialised and reads c, and
// files needs drives. The outside folder is never put in the roots, which makes a link to it one
// that leaves the drive.
struct DiskDrives {
    DiskTestFolder c;
    ScratchDir outside;
    DosDrives drives{roots()};
    DosFiles files{drives};

    DosDrives::Roots roots() {
        DosDrives::Roots r{};
        r[DriveC] = c.host();
        return r;
    }
    const ScratchDir& dir() const { return c.dir(); }
    std::vector<uint8_t> readAll(std::string_view name) { return readDosFile(files, name); }
    bool writeAll(std::string_view name, const std::vector<uint8_t>& bytes) {
        return writeDosFile(files, name, bytes);
    }
    std::vector<std::string> find(std::string_view pattern) { return findDosNames(files, pattern); }
};

TEST(PosixFolder, LinksAreFollowedOnlyInsideTheDrive) {
    DiskDrives dos;
    const ScratchDir& c = dos.dir();
    writeBytes(dos.outside / "secret.pic", {7, 7});
    std::filesystem::create_directory(c / "real");
    writeBytes(c / "real" / "IN.PIC", {5});
    std::filesystem::create_symlink(dos.outside / "secret.pic", c / "OUT.PIC");
    std::filesystem::create_symlink(dos.outside.path(), c / "OUTDIR");
    std::filesystem::create_symlink("real/IN.PIC", c / "LINK.PIC");
    std::filesystem::create_symlink("real", c / "LINKDIR");
    std::filesystem::create_directory(c / "real" / "sub");
    // A relative target starts at the folder holding the link: from real/sub this one climbs to
    // real/IN.PIC.
    std::filesystem::create_symlink("../IN.PIC", c / "real" / "sub" / "UP.PIC"); // inside the drive

    EXPECT_EQ(dos.find("*.PIC"), std::vector<std::string>{"LINK.PIC"});
    EXPECT_EQ(dos.readAll("LINK.PIC"), std::vector<uint8_t>{5});
    EXPECT_FALSE(dos.files.openRead("OUT.PIC"));
    EXPECT_FALSE(dos.drives.changeDirectory("OUTDIR"));
    // The folder was made as sub and is asked for as SUB. The drive then stands in real/sub, so
    // UP.PIC needs no path.
    EXPECT_TRUE(dos.drives.changeDirectory("LINKDIR\\SUB"));
    EXPECT_EQ(dos.readAll("UP.PIC"), std::vector<uint8_t>{5});

    // Saving under the name of a link that leads out replaces the link, never what it leads to.
    ASSERT_TRUE(dos.drives.changeDirectory("\\"));
    ASSERT_TRUE(dos.writeAll("OUT.PIC", {1}));
    EXPECT_EQ(readBytes(dos.outside / "secret.pic"), (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(dos.readAll("OUT.PIC"), std::vector<uint8_t>{1});
}

TEST(PosixFolder, PipesAndDevicesAreNoFilesOfADrive) {
    DiskDrives dos;
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the
    // test.
    mkfifo((dos.dir() / "FIFO.PIC").c_str(), 0644);
    std::filesystem::create_symlink("/dev/zero", dos.dir() / "ZERO.PIC");
    writeBytes(dos.dir() / "REAL.PIC", {1});
    EXPECT_EQ(dos.find("*.PIC"), std::vector<std::string>{"REAL.PIC"});
    EXPECT_FALSE(dos.files.openRead("FIFO.PIC")) << "never waits on a pipe";
    EXPECT_FALSE(dos.files.openRead("ZERO.PIC"));
}

// The entries a name is found among are the listing's, of every kind a
// folder holds, without their sizes and times.
TEST(PosixFolder, TheEntriesToFindANameInAreTheListings) {
    DiskDrives dos;
    const ScratchDir& c = dos.dir();
    writeBytes(c / "FILE.PIC", {1});
    writeBytes(c / "lower.pic", {2});
    std::filesystem::create_directory(c / "Folder");
    std::filesystem::create_symlink("FILE.PIC", c / "LINK.PIC");
    std::filesystem::create_symlink("Folder", c / "LINKDIR");
    std::filesystem::create_symlink(dos.outside.path(), c / "OUTDIR");
    mkfifo((c / "FIFO.PIC").c_str(), 0644);
    // Sets let the two results be compared whatever order their entries come in.
    auto namesOf = [](std::vector<HostEntry> entries) {
        std::set<std::pair<std::string, bool>> names;
        for (const HostEntry& e : entries) names.emplace(e.name, e.isFolder);
        return names;
    };
    const auto folder = dos.c.host();
    EXPECT_EQ(namesOf(folder->namedEntries()), namesOf(folder->list()));
    // FILE.PIC, lower.pic, Folder, LINK.PIC and LINKDIR count; OUTDIR and FIFO.PIC do not. Without
    // this check two equally empty results would pass.
    EXPECT_EQ(namesOf(folder->namedEntries()).size(), 5u) << "two files, a folder and the links inside";
}

TEST(PosixFolder, FreeSpaceIsTheHostFileSystemsInKilobytes) {
    DiskDrives dos;
    struct statvfs info {};
    ASSERT_EQ(statvfs(dos.dir().path().c_str(), &info), 0);
    // f_bavail counts blocks of f_frsize bytes: 1,000 blocks of 4,096 bytes give 4,000 kilobytes.
    // Multiplying as doubles keeps a large disk from overflowing.
    const double expected = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize) / 1024;
    const auto got = dos.drives.freeKilobytes(DriveC);
    ASSERT_TRUE(got);
    EXPECT_NEAR(static_cast<double>(*got), expected, expected * 0.01 + 1024); // other writers may be at work
}

TEST(PosixFolder, AFolderThatCannotBeOpenedIsADriveWithNoDisk) {
    ScratchDir dir;
    EXPECT_EQ(openPosixFolder(dir / "missing"), nullptr);
    EXPECT_EQ(openPosixFolder(""), nullptr);
    writeBytes(dir / "file", {1});
    EXPECT_EQ(openPosixFolder(dir / "file"), nullptr);
    EXPECT_NE(openPosixFolder(dir.path()), nullptr);
}

} // namespace
} // namespace miravelt::test
