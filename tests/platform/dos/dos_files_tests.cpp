#include "platform/dos/dos_files.h"

#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::ScratchDir;
using test::writeBytes;

// The program's own files in a folder of its data folder, found by DOS name.
TEST(DosFiles, ProgramFolderFilesByTheirDosNames) {
    ScratchDir data, c;
    std::filesystem::create_directory(data / "fonts");
    writeBytes(data / "fonts/roman.fon", {1, 2, 3});
    writeBytes(data / "fonts/ZED.FON", {4});
    writeBytes(data / "fonts/longer-than-eight.fon", {5}); // not an 8.3 name: not seen
    writeBytes(data / "fonts/NOTES.TXT", {6});
    std::filesystem::create_directory(data / "fonts/DIR.FON");
    writeBytes(data / "OUTSIDE.FON", {7});
    DosDrives::Folders folders{};
    folders[DriveC] = c.path();
    DosDrives drives(folders);
    DosFiles files(drives, data.path());

    EXPECT_EQ(files.programFolderNames("fonts", "*.FON"), (std::vector<std::string>{"ROMAN.FON", "ZED.FON"}));
    EXPECT_TRUE(files.programFolderNames("nothing", "*.FON").empty());

    for (const char* name : {"ROMAN.FON", "roman.fon"}) {
        const uint16_t handle = files.openProgramFolderFile("fonts", name);
        ASSERT_NE(handle, 0) << name;
        std::vector<uint8_t> bytes(8);
        bytes.resize(files.read(handle, bytes));
        EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
        files.close(handle);
    }

    // Only a name of the folder's listing opens: no path leads out of it.
    for (const char* name : {"../OUTSIDE.FON", "DIR.FON", "NOTES.TX", ""})
        EXPECT_EQ(files.openProgramFolderFile("fonts", name), 0) << name;

    DosFiles withoutData(drives);
    EXPECT_TRUE(withoutData.programFolderNames("fonts", "*.FON").empty());
    EXPECT_EQ(withoutData.openProgramFolderFile("fonts", "ROMAN.FON"), 0);
}

} // namespace
} // namespace miravelt
