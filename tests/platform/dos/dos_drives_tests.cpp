#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

struct Drives {
    ScratchDir c;
    ScratchDir d;
    ScratchDir outside;
    DosDrives drives{folders()};
    DosFiles files{drives};

    DosDrives::Folders folders() const {
        DosDrives::Folders f{};
        f[DriveC] = c.path();
        f[3] = d.path();
        return f;
    }
    std::vector<std::string> find(std::string_view pattern, uint8_t attributes = DosAttributeArchive) {
        std::array<uint8_t, FindBufferBytes> area{};
        files.setDiskTransferArea(area);
        std::vector<std::string> names;
        for (bool found = files.findFirst(pattern, attributes); found; found = files.findNext())
            names.emplace_back(reinterpret_cast<const char*>(area.data() + FindNameOffset));
        return names;
    }
    std::vector<uint8_t> readAll(std::string_view name) {
        const uint16_t handle = files.openRead(name);
        if (!handle) return {};
        std::vector<uint8_t> bytes(1000);
        bytes.resize(files.read(handle, bytes));
        files.close(handle);
        return bytes;
    }
    bool writeAll(std::string_view name, const std::vector<uint8_t>& bytes) {
        const uint16_t handle = files.create(name);
        return handle && files.write(handle, bytes) == bytes.size() && files.close(handle);
    }
};

TEST(DosDrives, FindGivesEightThreeNamesInTheByteOrderOfTheirCapitals) {
    Drives dos;
    for (const char* name : {"b.pic", "A.PIC", "_x.pic", "~.pic", "10.pic", "Zz.Pic", "toolong123.pic",
                             "a.pict", "with space.pic", ".hidden.pic", "other.pat"})
        writeBytes(dos.c / name, {1, 2, 3});
    std::filesystem::create_directory(dos.c / "SUB.PIC");
    mkfifo((dos.c / "FIFO.PIC").c_str(), 0644);
    EXPECT_EQ(dos.find("*.PIC"),
              (std::vector<std::string>{"10.PIC", "A.PIC", "B.PIC", "ZZ.PIC", "_X.PIC", "~.PIC"}));
    EXPECT_EQ(dos.find("*.*", DosAttributeArchive | DosAttributeDirectory).size(), 8u)
        << "the folder and OTHER.PAT";
    EXPECT_EQ(dos.find("*.FON"), std::vector<std::string>{});

    std::array<uint8_t, FindBufferBytes> area{};
    dos.files.setDiskTransferArea(area);
    ASSERT_TRUE(dos.files.findFirst("b.*", DosAttributeArchive));
    EXPECT_EQ(area[FindAttributeOffset], DosAttributeArchive);
    EXPECT_EQ(area[FindSizeOffset], 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(area.data() + FindNameOffset), "B.PIC");
    EXPECT_FALSE(dos.files.findNext());
}

TEST(DosDrives, NamesMatchWhateverTheirCaseAndNewFilesAreCapitals) {
    Drives dos;
    writeBytes(dos.c / "mixed.pat", {1, 2});
    EXPECT_EQ(dos.readAll("MIXED.PAT"), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(dos.readAll("c:Mixed.Pat"), (std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(dos.writeAll("MIXED.PAT", {3}));
    ASSERT_TRUE(dos.writeAll("new.pat", {4}));
    EXPECT_EQ(readBytes(dos.c / "mixed.pat"), std::vector<uint8_t>{3}) << "the file replaced keeps its name";
    EXPECT_EQ(readBytes(dos.c / "NEW.PAT"), std::vector<uint8_t>{4});
    std::vector<std::string> hostNames;
    for (const auto& e : std::filesystem::directory_iterator(dos.c.path()))
        hostNames.push_back(e.path().filename());
    std::ranges::sort(hostNames);
    EXPECT_EQ(hostNames, (std::vector<std::string>{"NEW.PAT", "mixed.pat"}));

    EXPECT_FALSE(dos.files.create(".PAT")) << "an empty name";
    EXPECT_FALSE(dos.files.create("NAME9CHAR.PAT"));
    EXPECT_TRUE(dos.files.remove("NEW.pat"));
    EXPECT_FALSE(dos.files.remove("NEW.PAT"));
    std::filesystem::create_directory(dos.c / "dir.pat");
    EXPECT_FALSE(dos.files.remove("DIR.PAT"));
    EXPECT_FALSE(dos.files.openRead("DIR.PAT"));
    EXPECT_FALSE(dos.files.create("DIR.PAT"));
}

TEST(DosDrives, DirectoriesPerDriveNeverAboveTheRoot) {
    Drives dos;
    std::filesystem::create_directories(dos.c / "sub" / "Deeper");
    writeBytes(dos.c / "sub" / "in.pic", {9});
    writeBytes(dos.d / "ON_D.PIC", {8});
    DosDrives& drives = dos.drives;

    EXPECT_EQ(drives.currentDrive(), DriveC);
    EXPECT_EQ(drives.currentDirectory(DriveC), "");
    EXPECT_TRUE(drives.changeDirectory("SUB\\deeper"));
    EXPECT_EQ(drives.currentDirectory(DriveC), "SUB\\DEEPER");
    EXPECT_TRUE(drives.changeDirectory(".."));
    EXPECT_EQ(dos.readAll("IN.PIC"), std::vector<uint8_t>{9});
    EXPECT_EQ(dos.find("*.PIC"), std::vector<std::string>{"IN.PIC"});
    EXPECT_TRUE(drives.changeDirectory("\\"));
    EXPECT_FALSE(drives.changeDirectory("..")) << "DOS refuses .. at a drive's root";
    EXPECT_FALSE(drives.changeDirectory("SUB\\..\\.."));
    EXPECT_FALSE(drives.changeDirectory("NOPE"));
    EXPECT_FALSE(drives.changeDirectory("SUB\\IN.PIC")) << "a file is no directory";
    EXPECT_FALSE(drives.changeDirectory(""));
    EXPECT_EQ(drives.currentDirectory(DriveC), "");

    // Other drives: D: mapped, B: with no disk.
    EXPECT_FALSE(drives.selectDrive(1));
    EXPECT_FALSE(drives.changeDirectory("B:\\"));
    EXPECT_FALSE(drives.currentDirectory(1));
    EXPECT_FALSE(drives.freeKilobytes(1));
    EXPECT_EQ(drives.currentDrive(), DriveC);
    EXPECT_TRUE(drives.changeDirectory("C:\\SUB")) << "changes C:'s directory, not the drive";
    EXPECT_EQ(drives.currentDrive(), DriveC);
    EXPECT_TRUE(drives.selectDrive(3));
    EXPECT_EQ(dos.find("*.PIC"), std::vector<std::string>{"ON_D.PIC"});
    EXPECT_EQ(dos.readAll("C:IN.PIC"), std::vector<uint8_t>{9}) << "C: kept its own directory";
    EXPECT_EQ(dos.find("C:*.PIC"), std::vector<std::string>{"IN.PIC"});

    // DOS keeps at most 63 characters of a current directory.
    std::filesystem::path deep = dos.d.path();
    std::string dosPath;
    for (int i = 0; i < 8; ++i) {
        deep /= "ABCDEFGH";
        dosPath += "\\ABCDEFGH";
    }
    std::filesystem::create_directories(deep);
    EXPECT_TRUE(drives.changeDirectory(dosPath.substr(0, 63)));
    EXPECT_FALSE(drives.changeDirectory(dosPath));
}

TEST(DosDrives, LinksAreFollowedOnlyInsideTheDrive) {
    Drives dos;
    writeBytes(dos.outside / "secret.pic", {7, 7});
    std::filesystem::create_directory(dos.c / "real");
    writeBytes(dos.c / "real" / "IN.PIC", {5});
    std::filesystem::create_symlink(dos.outside / "secret.pic", dos.c / "OUT.PIC");
    std::filesystem::create_symlink(dos.outside.path(), dos.c / "OUTDIR");
    std::filesystem::create_symlink("real/IN.PIC", dos.c / "LINK.PIC");
    std::filesystem::create_symlink("real", dos.c / "LINKDIR");
    std::filesystem::create_directory(dos.c / "real" / "sub");
    std::filesystem::create_symlink("../IN.PIC", dos.c / "real" / "sub" / "UP.PIC"); // inside the drive

    EXPECT_EQ(dos.find("*.PIC"), std::vector<std::string>{"LINK.PIC"});
    EXPECT_EQ(dos.readAll("LINK.PIC"), std::vector<uint8_t>{5});
    EXPECT_FALSE(dos.files.openRead("OUT.PIC"));
    EXPECT_FALSE(dos.drives.changeDirectory("OUTDIR"));
    EXPECT_TRUE(dos.drives.changeDirectory("LINKDIR\\SUB"));
    EXPECT_EQ(dos.readAll("UP.PIC"), std::vector<uint8_t>{5});

    // Saving under the name of a link that leads out replaces the link, never what it leads to.
    ASSERT_TRUE(dos.drives.changeDirectory("\\"));
    ASSERT_TRUE(dos.writeAll("OUT.PIC", {1}));
    EXPECT_EQ(readBytes(dos.outside / "secret.pic"), (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(dos.readAll("OUT.PIC"), std::vector<uint8_t>{1});
}

TEST(DosDrives, FreeSpaceIsTheHostFileSystemsInKilobytes) {
    Drives dos;
    struct statvfs info {};
    ASSERT_EQ(statvfs(dos.c.path().c_str(), &info), 0);
    const double expected = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize) / 1024;
    const auto got = dos.drives.freeKilobytes(DriveC);
    ASSERT_TRUE(got);
    EXPECT_NEAR(static_cast<double>(*got), expected, expected * 0.01 + 1024); // other writers may be at work
}

} // namespace
} // namespace miravelt
