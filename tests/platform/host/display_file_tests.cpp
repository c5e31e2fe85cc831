// The display file's side file: made, sized and kept with it, put to use at
// the next open, made afresh when it cannot belong to this picture.

#include "platform/host/display_file.h"
#include "platform/video/marks_record.h"
#include "support/scenario.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

// Drives DisplayFile::open over real files in a ScratchDir and compares the result of the open,
// the bytes it exposes and what is left on the disk. Where an earlier run matters, makePair opens
// and closes a generated picture so that a valid record exists; the test then edits the record as
// raw bytes and opens the pair with a new DisplayFile. A record that cannot be used still lets the
// open succeed and is told through notice(), while a refused open returns false and fills the
// error. The generated bytes step by 7 from the seed, so a picture is easily told from zeros.
std::vector<uint8_t> picture(uint8_t seed) {
    std::vector<uint8_t> bytes(DisplayMemoryBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

// A display file and its record as a run leaves them, opened once and closed.
void makePair(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    writeBytes(path, bytes);
    // Local on purpose: it is destroyed on return, and a display file still held by one
    // DisplayFile is refused to the next as in use.
    DisplayFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, error)) << error;
}

TEST(DisplayFile, TheMarksFileIsMadeWholeBesideItAndNamesItsDisplayFile) {
    ScratchDir dir;
    std::string error;
    DisplayFile file;
    ASSERT_TRUE(file.open(dir / "d.mem", error)) << error;
    EXPECT_EQ(file.notice(), "");
    const auto marks = dir / "d.mem.marks";
    ASSERT_EQ(DisplayFile::marksPathFor(dir / "d.mem"), marks);
    ASSERT_EQ(std::filesystem::file_size(marks), MarksRecordBytes);
    struct stat info {};
    ASSERT_EQ(stat(marks.c_str(), &info), 0);
    // st_blocks counts units of 512 bytes really allocated, so a sparse file of the right length
    // would fail here though file_size passed above.
    EXPECT_GE(static_cast<std::size_t>(info.st_blocks) * 512, MarksRecordBytes) << "every block taken";
    const auto record = file.marksBytes();
    ASSERT_EQ(record.size(), MarksRecordBytes);
    EXPECT_TRUE(marksRecordRecognised(record));
    EXPECT_EQ(marksRecordDevice(record), file.identity().device);
    EXPECT_EQ(marksRecordInode(record), file.identity().inode);
    EXPECT_EQ(record[MarksMarkedOffset], 0);
}

TEST(DisplayFile, AKilledRunsRecordPutsThePictureBackAtTheNextOpen) {
    ScratchDir dir;
    const auto path = dir / "d.mem";
    const auto before = picture(1);
    makePair(path, before);
    // As a kill leaves them: marks in the planes, the picture in the checkpoint.
    auto marked = before;
    // One byte is inverted in each plane. In plane 0, byte 500 of picture(1) is 3501 mod 256 =
    // 0xAD and becomes 0x52. The offset must lie within the CanvasBytes that the checkpoint
    // covers, or the comparison below could not succeed.
    for (std::size_t p = 0; p < 3; ++p) marked[p * PlaneWindowBytes + 500] ^= 0xFF;
    writeBytes(path, marked);
    auto record = readBytes(dir / "d.mem.marks");
    // The planes lie PlaneWindowBytes apart in display memory but are packed CanvasBytes apart in
    // the checkpoint, so the two sides of the copy need different strides.
    for (std::size_t p = 0; p < 3; ++p)
        std::memcpy(&record[MarksCheckpointOffset + p * CanvasBytes], &before[p * PlaneWindowBytes],
                    CanvasBytes);
    // The flag is what makes the next open act on the checkpoint; the makePair run left it at 0.
    record[MarksMarkedOffset] = 1;
    writeBytes(dir / "d.mem.marks", record);

    // Opened by another name of the same file: the record beside the file itself is found.
    std::filesystem::create_directory(dir / "links");
    std::filesystem::create_symlink(path, dir / "links" / "other.mem");
    DisplayFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir / "links" / "other.mem", error)) << error;
    EXPECT_EQ(file.recovery(), MarksRecovery::CheckpointPutBack);
    EXPECT_EQ(file.notice(), "");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), file.bytes().begin()));
    // The flag is cleared once the picture is back, so a later open does not put the same
    // checkpoint over newer work.
    EXPECT_EQ(file.marksBytes()[MarksMarkedOffset], 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "links" / "other.mem.marks"));
}

// One way to spoil a good record: breakIt edits the bytes in place and may change their number,
// and notice is only a part of the text expected, so the wording around it is free.
struct BrokenRecord {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    const char* notice;
};

TEST(DisplayFile, ARecordThatCannotBelongToThePictureIsMadeAfreshAndNothingIsPutBack) {
    const BrokenRecord cases[] = {
        {"cut short", [](auto& r) { r.resize(100); }, "had 100 bytes, not 82832; it was made afresh"},
        {"longer", [](auto& r) { r.resize(MarksRecordBytes + 5); }, "had 82837 bytes"},
        {"empty", [](auto& r) { r.clear(); }, "had 0 bytes"},
        {"another magic", [](auto& r) { r[0] = 'X'; }, "is not a MIRAVELT marks record"},
        {"another version", [](auto& r) { r[MarksVersionOffset] = 9; }, "is not a MIRAVELT marks record"},
        {"another display file's", [](auto& r) { r[MarksInodeOffset] ^= 1; },
         "belongs to another display file"},
        {"a flag out of range", [](auto& r) { r[MarksMarkedOffset] = 2; }, "nothing was put back from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since the open replaces the spoiled record and would leave
        // nothing of it for the next one.
        ScratchDir dir;
        const auto path = dir / "d.mem";
        const auto before = picture(2);
        makePair(path, before);
        auto record = readBytes(dir / "d.mem.marks");
        record[MarksMarkedOffset] = 1; // a checkpoint of zeros, which must not come back
        // Runs after the flag is set, because the last case overwrites that same byte with 2 and
        // the size cases cut or extend the record around it.
        c.breakIt(record);
        writeBytes(dir / "d.mem.marks", record);
        DisplayFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        EXPECT_NE(file.notice().find(c.notice), std::string::npos) << file.notice();
        // Byte 0 of picture(2) is 2, so a checkpoint of zeros put back by mistake would show at
        // once.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), file.bytes().begin()));
        EXPECT_TRUE(marksRecordRecognised(file.marksBytes()));
        EXPECT_EQ(file.marksBytes()[MarksMarkedOffset], 0);
        EXPECT_EQ(marksRecordInode(file.marksBytes()), file.identity().inode);
        EXPECT_EQ(std::filesystem::file_size(dir / "d.mem.marks"), MarksRecordBytes);
    }
}

TEST(DisplayFile, AMarksFileThatIsNoFileIsRefusedAndLeftAlone) {
    ScratchDir dir;
    writeBytes(dir / "d.mem", picture(3));
    std::filesystem::create_directory(dir / "d.mem.marks");
    DisplayFile file;
    std::string error;
    // Unlike a spoiled record, which is replaced, a folder in the record's place makes the whole
    // open fail.
    EXPECT_FALSE(file.open(dir / "d.mem", error));
    EXPECT_NE(error.find("marks file"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d.mem.marks"));
    // The display file is closed again: once the way is clear it opens.
    std::filesystem::remove(dir / "d.mem.marks");
    // The first object is still alive here, so this open succeeds only if the failed one let go of
    // the display file.
    DisplayFile again;
    EXPECT_TRUE(again.open(dir / "d.mem", error)) << error;
}

TEST(DisplayFile, NewFileIsZerosAndAWrongSizeIsRefused) {
    test::ScratchDir dir;
    std::string error;
    {
        DisplayFile file;
        // The folder "sub" does not exist yet; the open has to make it along with the file.
        ASSERT_TRUE(file.open(dir / "sub" / "d.mem", error)) << error;
        ASSERT_EQ(file.bytes().size(), DisplayMemoryBytes);
        for (uint8_t b : file.bytes()) ASSERT_EQ(b, 0);
        // Written through the exposed bytes with no save call; the value is looked for on the disk
        // once the block has closed the file.
        file.bytes()[7] = 0x42;
        // Tried while the first object still holds the file, which is why both live in the same
        // block.
        DisplayFile second;
        EXPECT_FALSE(second.open(dir / "sub" / "d.mem", error));
        EXPECT_NE(error.find("in use"), std::string::npos);
    }
    EXPECT_EQ(test::readBytes(dir / "sub" / "d.mem")[7], 0x42);
    test::writeBytes(dir / "small.mem", std::vector<uint8_t>(10, 1));
    DisplayFile small;
    EXPECT_FALSE(small.open(dir / "small.mem", error));
    // A file of the wrong size is neither grown to DisplayMemoryBytes nor cleared: its ten bytes
    // stay as they were.
    EXPECT_EQ(test::readBytes(dir / "small.mem"), std::vector<uint8_t>(10, 1));
}

} // namespace
} // namespace miravelt
