/*
 * Runs the DOS drive and file cases over folders in memory, then checks on such folders alone what
 * a full or failing disk does and how free space is counted. For each case the fixture makes new
 * folders for C:, D: and the program's data; a test puts files straight into them and looks
 * through DosDrives and DosFiles, or writes through DosFiles and looks at the folder. The current
 * drive and directories live in the DosDrives object that the DosFiles object uses, so within a
 * test each step depends on those before it. The last two tests build their own drives, because
 * they need a MemoryFolder whose room and failures they can set.
 */
#include "platform/dos/dos_drive_cases.h"

namespace miravelt::test {
namespace {

TEST_P(DosDriveCases, FindGivesEightThreeNamesInTheByteOrderOfTheirCapitals) {
    // Four of the eleven names are not 8.3 names and stay unseen: ten characters before the dot,
    // four after it, a space, and a leading dot with a second one after it.
    for (const char* name : {"b.pic", "A.PIC", "_x.pic", "~.pic", "10.pic", "Zz.Pic", "toolong123.pic",
                             "a.pict", "with space.pic", ".hidden.pic", "other.pat"})
        c->put(name, {1, 2, 3});
    c->makeFolder("SUB.PIC");
    // In byte order digits come first, then capitals, _ and ~. Sorted by the names on disk, b.pic
    // would come after _x.pic. The folder SUB.PIC is missing because only the archive attribute is
    // asked for.
    EXPECT_EQ(find("*.PIC"),
              (std::vector<std::string>{"10.PIC", "A.PIC", "B.PIC", "ZZ.PIC", "_X.PIC", "~.PIC"}));
    // Six pictures, OTHER.PAT and the folder, which the directory attribute lets in.
    EXPECT_EQ(find("*.*", DosAttributeArchive | DosAttributeDirectory).size(), 8u)
        << "the folder and OTHER.PAT";
    EXPECT_EQ(find("*.FON"), std::vector<std::string>{});

    // The search writes each result into this buffer, so the buffer must last as long as the
    // search does. The offsets give the layout that callers read directly.
    std::array<uint8_t, FindBufferBytes> area{};
    files.setDiskTransferArea(area);
    ASSERT_TRUE(files.findFirst("b.*", DosAttributeArchive));
    EXPECT_EQ(area[FindAttributeOffset], DosAttributeArchive);
    EXPECT_EQ(area[FindSizeOffset], 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(area.data() + FindNameOffset), "B.PIC");
    EXPECT_FALSE(files.findNext());
}

TEST_P(DosDriveCases, NamesMatchWhateverTheirCaseAndNewFilesAreCapitals) {
    c->put("mixed.pat", {1, 2});
    EXPECT_EQ(readAll("MIXED.PAT"), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(readAll("c:Mixed.Pat"), (std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(writeAll("MIXED.PAT", {3}));
    ASSERT_TRUE(writeAll("new.pat", {4}));
    EXPECT_EQ(c->bytes("mixed.pat"), std::vector<uint8_t>{3}) << "the file replaced keeps its name";
    EXPECT_EQ(c->bytes("NEW.PAT"), std::vector<uint8_t>{4});
    EXPECT_EQ(c->names(), (std::vector<std::string>{"NEW.PAT", "mixed.pat"}));

    EXPECT_FALSE(files.create(".PAT")) << "an empty name";
    // Nine characters before the dot, one more than DOS allows.
    EXPECT_FALSE(files.create("NAME9CHAR.PAT"));
    EXPECT_TRUE(files.remove("NEW.pat"));
    EXPECT_FALSE(files.remove("NEW.PAT"));
    // A folder's name is taken but is not a file: it cannot be removed, opened or replaced.
    c->makeFolder("dir.pat");
    EXPECT_FALSE(files.remove("DIR.PAT"));
    EXPECT_FALSE(files.openRead("DIR.PAT"));
    EXPECT_FALSE(files.create("DIR.PAT"));
    // Covers all the refusals above; the flag is kept for a disk that fails, as in the test of a
    // full or broken one below.
    EXPECT_EQ(files.criticalErrorFlag, 0) << "a name refused is no disk failure";
}

TEST_P(DosDriveCases, AFileTakesItsNameOnlyWhenClosedWhole) {
    c->put("OLD.PIC", {1, 2, 3});
    const uint16_t handle = files.create("OLD.PIC");
    ASSERT_NE(handle, 0);
    // The new bytes are held aside until close, so up to then both the folder and a second reader
    // have the old contents.
    ASSERT_EQ(files.write(handle, std::vector<uint8_t>{9, 9}), 2u);
    EXPECT_EQ(c->bytes("OLD.PIC"), (std::vector<uint8_t>{1, 2, 3})) << "not yet closed";
    EXPECT_EQ(readAll("OLD.PIC"), (std::vector<uint8_t>{1, 2, 3})) << "a reader meanwhile sees the old file";
    EXPECT_TRUE(files.close(handle));
    EXPECT_EQ(c->bytes("OLD.PIC"), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(c->names(), std::vector<std::string>{"OLD.PIC"}) << "nothing left beside it";

    const uint16_t reading = files.openRead("OLD.PIC");
    ASSERT_NE(reading, 0);
    ASSERT_TRUE(files.seek(reading, 1));
    std::vector<uint8_t> rest(4);
    // read gives the count it got, here 1 of the 4 asked for, since one of the two bytes was
    // skipped by the seek.
    rest.resize(files.read(reading, rest));
    EXPECT_EQ(rest, std::vector<uint8_t>{9});
    EXPECT_TRUE(files.close(reading));
    EXPECT_FALSE(files.close(reading)) << "a handle closed is gone";

    // Past the end, of an empty file too, there is nothing to read.
    c->put("EMPTY.HLP", {});
    for (const char* name : {"OLD.PIC", "EMPTY.HLP"}) {
        const uint16_t far = files.openRead(name);
        ASSERT_NE(far, 0) << name;
        // A seek beyond the end succeeds, with 2050 far past both files; only the read shows that
        // nothing is there.
        ASSERT_TRUE(files.seek(far, 2050));
        EXPECT_EQ(files.read(far, rest), 0u) << name;
        EXPECT_TRUE(files.close(far));
    }
}

TEST_P(DosDriveCases, DirectoriesPerDriveNeverAboveTheRoot) {
    c->makeFolder("sub/Deeper");
    c->put("sub/in.pic", {9});
    d->put("ON_D.PIC", {8});

    EXPECT_EQ(drives.currentDrive(), DriveC);
    EXPECT_EQ(drives.currentDirectory(DriveC), "");
    // The folder on disk is sub/Deeper: it is found whatever the case, and the current directory
    // is given back in capitals.
    EXPECT_TRUE(drives.changeDirectory("SUB\\deeper"));
    EXPECT_EQ(drives.currentDirectory(DriveC), "SUB\\DEEPER");
    EXPECT_TRUE(drives.changeDirectory(".."));
    EXPECT_EQ(readAll("IN.PIC"), std::vector<uint8_t>{9});
    EXPECT_EQ(find("*.PIC"), std::vector<std::string>{"IN.PIC"});
    EXPECT_TRUE(drives.changeDirectory("\\"));
    EXPECT_FALSE(drives.changeDirectory("..")) << "DOS refuses .. at a drive's root";
    // The first .. leads back to the root and the second would go above it, so the whole path is
    // refused and no part of it is carried out.
    EXPECT_FALSE(drives.changeDirectory("SUB\\..\\.."));
    EXPECT_FALSE(drives.changeDirectory("NOPE"));
    EXPECT_FALSE(drives.changeDirectory("SUB\\IN.PIC")) << "a file is no directory";
    EXPECT_FALSE(drives.changeDirectory(""));
    // None of the refused changes moved the current directory.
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
    EXPECT_EQ(find("*.PIC"), std::vector<std::string>{"ON_D.PIC"});
    EXPECT_EQ(readAll("C:IN.PIC"), std::vector<uint8_t>{9}) << "C: kept its own directory";
    EXPECT_EQ(find("C:*.PIC"), std::vector<std::string>{"IN.PIC"});

    // DOS keeps at most 63 characters of a current directory.
    std::string hostPath, dosPath;
    // Eight names of eight letters, each with its backslash, make 72 characters. The first 63 are
    // exactly seven whole names, the longest path that is still accepted. Drive D: is the current
    // one here, so the folders are made in d.
    for (int i = 0; i < 8; ++i) {
        hostPath += (i ? "/" : "") + std::string("ABCDEFGH");
        dosPath += "\\ABCDEFGH";
    }
    d->makeFolder(hostPath);
    EXPECT_TRUE(drives.changeDirectory(dosPath.substr(0, 63)));
    EXPECT_FALSE(drives.changeDirectory(dosPath));
}

// The program's own files in a folder of its data folder, found by DOS name.
TEST_P(DosDriveCases, ProgramFolderFilesByTheirDosNames) {
    data->put("fonts/roman.fon", {1, 2, 3});
    data->put("fonts/ZED.FON", {4});
    data->put("fonts/longer-than-eight.fon", {5}); // not an 8.3 name: not seen
    data->put("fonts/NOTES.TXT", {6});
    data->makeFolder("fonts/DIR.FON");
    data->put("OUTSIDE.FON", {7});
    data->put("MIRAVELT.HLP", {8});

    // NOTES.TXT does not match, DIR.FON is a folder and OUTSIDE.FON lies one level up, so two
    // names remain, in capitals.
    EXPECT_EQ(files.programFolderNames("fonts", "*.FON"), (std::vector<std::string>{"ROMAN.FON", "ZED.FON"}));
    EXPECT_TRUE(files.programFolderNames("nothing", "*.FON").empty());
    // readHandle closes the file again and gives no bytes for handle 0, so a failed open shows up
    // as a wrong result.
    for (const char* name : {"ROMAN.FON", "roman.fon"})
        EXPECT_EQ(readHandle(files.openProgramFolderFile("fonts", name)), (std::vector<uint8_t>{1, 2, 3}))
            << name;
    // Only a name of the folder's listing opens: no path leads out of it.
    for (const char* name : {"../OUTSIDE.FON", "DIR.FON", "NOTES.TX", ""})
        EXPECT_EQ(files.openProgramFolderFile("fonts", name), 0) << name;

    // A program file is looked for in the current directory first, then in the data folder.
    EXPECT_EQ(readHandle(files.openProgramFile("MIRAVELT.HLP")), std::vector<uint8_t>{8});
    // The same name with another byte, so the result tells which of the two folders the file came
    // from.
    c->put("MIRAVELT.HLP", {9});
    EXPECT_EQ(readHandle(files.openProgramFile("MIRAVELT.HLP")), std::vector<uint8_t>{9});

    // Without a data folder the lists are empty and opening gives 0, rather than failing in some
    // other way.
    DosFiles withoutData(drives);
    EXPECT_TRUE(withoutData.programFolderNames("fonts", "*.FON").empty());
    EXPECT_EQ(withoutData.openProgramFolderFile("fonts", "ROMAN.FON"), 0);
}

INSTANTIATE_TEST_SUITE_P(InMemory, DosDriveCases, ::testing::Values(&MemoryTestFolder::make));

// A disk that fills up or breaks under a save: the old file stays, and the
// failure is the critical error the file routines look for.
TEST(DosFilesInMemory, AFullOrBrokenDiskKeepsTheOldFileAndSetsTheCriticalErrorFlag) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*breakDisk)(MemoryFolder&);
    };
    const Case cases[] = {
        {"full", [](MemoryFolder& f) { f.setCapacityBytes(5); }},
        {"writes fail", [](MemoryFolder& f) { f.failWrites(true); }},
        {"the name cannot be taken", [](MemoryFolder& f) { f.failCommits(true); }},
    };
    for (const Case& c : cases) {
        MemoryFolder folder;
        folder.putFile("OLD.PIC", {1, 2, 3});
        DosDrives::Roots roots{};
        // drives gets a copy, and the test relies on it sharing its storage with folder: the disk
        // is broken through folder after the drives are made, and the results are read through
        // folder too.
        roots[DriveC] = std::make_shared<MemoryFolder>(folder);
        DosDrives drives(roots);
        DosFiles files(drives);
        c.breakDisk(folder);
        // Creating succeeds even on the broken disk; the failure comes with the write or the
        // close.
        const uint16_t handle = files.create("OLD.PIC");
        ASSERT_NE(handle, 0) << c.what;
        // 40 bytes are far more than the full disk can take, with 3 of its 5 already used.
        const std::vector<uint8_t> picture(40, 7);
        const bool written = files.write(handle, picture) == picture.size();
        const bool closed = files.close(handle);
        // Which of the two steps reports the failure depends on the case, so a caller has to check
        // both.
        EXPECT_FALSE(written && closed) << c.what;
        EXPECT_EQ(files.criticalErrorFlag, 1) << c.what;
        EXPECT_EQ(folder.file("OLD.PIC"), (std::vector<uint8_t>{1, 2, 3})) << c.what;
        // The unfinished new file must not stay beside the old one either.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"OLD.PIC"}) << c.what;
    }
}

TEST(DosFilesInMemory, FreeSpaceIsTheStoragesRoomInKilobytes) {
    MemoryFolder folder;
    folder.setCapacityBytes(10 * 1024);
    folder.putFile("FOUR.PIC", std::vector<uint8_t>(4 * 1024, 0));
    DosDrives::Roots roots{};
    roots[DriveC] = std::make_shared<MemoryFolder>(folder);
    DosDrives drives(roots);
    // 10 KB of room less the 4 KB file leaves 6.
    EXPECT_EQ(drives.freeKilobytes(DriveC), 6u);
}

} // namespace
} // namespace miravelt::test
