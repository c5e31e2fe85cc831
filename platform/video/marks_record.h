#pragma once
// The record of the marks in the picture, kept beside the display memory (in
// the display file's side file) so that a run that ends without taking its
// marks away (a kill, a crash, a lost window) leaves the next run what it
// needs to put the picture back: the picture as it was before the marks of
// the moment, and where the strip lay.
//
// Byte layout (the side file `<display file>.marks`), little-endian:
//
//   offset   size     content
//   0        8        magic "MIRAMRKS"
//   8        2        version, 1
//   10       1        marked: 1 while the checkpoint is the picture (marks may lie in the planes), else 0
//   11       1        strip shown: 1 while the strip covers its rows (their picture is in the save area),
//   else 0 12       2        the strip's first row while it is shown, 0 to 264 14       2        the marks on
//   the screen, a bit for each kind (only for whoever reads the file) 16       8        device of the display
//   file it belongs to 24       8        inode of the display file 32       82,800   checkpoint: rows 0 to
//   299 of the blue plane (27,600 bytes), then red, then green = 82,832 bytes
//
// Order of writing, so that the record is right at every instant: the
// checkpoint is copied before `marked` is set, and `marked` is cleared only
// after the last mark is gone; the save area is filled before `strip shown`
// is set, and `strip shown` is cleared only after the save area is back over
// the strip's rows.

#include "platform/video/display_memory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace miravelt {

inline constexpr std::size_t MarksMagicBytes = 8;
inline constexpr char MarksMagic[MarksMagicBytes + 1] = "MIRAMRKS";
inline constexpr uint16_t MarksVersion = 1;
inline constexpr std::size_t MarksVersionOffset = 8;
inline constexpr std::size_t MarksMarkedOffset = 10;
inline constexpr std::size_t MarksStripShownOffset = 11;
inline constexpr std::size_t MarksStripRowOffset = 12;
inline constexpr std::size_t MarksKindsOffset = 14;
inline constexpr std::size_t MarksDeviceOffset = 16;
inline constexpr std::size_t MarksInodeOffset = 24;
inline constexpr std::size_t MarksCheckpointOffset = 32;
inline constexpr std::size_t MarksRecordBytes = MarksCheckpointOffset + 3 * CanvasBytes; // 82,832
// The strip covers 36 rows, so it starts at row 264 at the latest.
inline constexpr int MarksLastStripRow = CanvasHeight - StripSaveRows;

// A record whose magic and version fit; the rest is checked where it is used.
bool marksRecordRecognised(std::span<const uint8_t> record);
// A fresh record, nothing marked and the strip hidden, for the display file of this identity.
void initialiseMarksRecord(std::span<uint8_t> record, uint64_t device, uint64_t inode);
uint64_t marksRecordDevice(std::span<const uint8_t> record);
uint64_t marksRecordInode(std::span<const uint8_t> record);

// What a start did with the record a run left.
enum class MarksRecovery : uint8_t {
    NothingToDo,      // the last run ended cleanly
    StripPutBack,     // the save area went back over the strip's rows
    CheckpointPutBack // the picture before the marks went back into the planes
};

// Puts the picture back as the record says, then clears the record. A record
// that breaks its layout (a flag other than 0 or 1, a strip row out of range)
// is not used: nothing is put back, `problem` says why, and the record is
// cleared all the same.
MarksRecovery recoverPicture(std::span<uint8_t> display, std::span<uint8_t> record, std::string& problem);

// The record as the running program keeps it, over bytes that outlive it.
class MarksRecord {
  public:
    // The bytes must hold MarksRecordBytes and stay valid for the life of this object.
    explicit MarksRecord(std::span<uint8_t> bytes);

    // The strip covers the rows from firstRow on; their picture is in the save area.
    void recordStripShown(int firstRow);
    void recordStripHidden();

    // Copies the picture into the checkpoint (the strip's rows from the save
    // area while it is shown), then sets `marked`. The copy is left out while
    // the checkpoint this record last took is still the picture: nothing but
    // marks has written to the planes since (their count of changes stands).
    void takeCheckpoint(const DisplayMemory& display);
    void clearMarked();
    bool marked() const;
    void recordKinds(uint16_t kinds);

    // Rows 0 to 299 of one plane in the checkpoint, laid out as in a plane window.
    uint8_t* checkpointPlane(Plane plane);

    std::span<const uint8_t> bytes() const { return bytes_; }

    // Off, every checkpoint is copied afresh (a baseline for benchmarks and
    // the reference that tests compare the kept checkpoints with).
    void keepCheckpoints(bool keep) { keepCheckpoints_ = keep; }
    // The checkpoints copied since this record was made.
    uint64_t checkpointsCopied() const { return copied_; }

  private:
    std::span<uint8_t> bytes_;
    bool keepCheckpoints_ = true;
    // The display memory and its count of changes when the checkpoint was last taken.
    const DisplayMemory* keptFrom_ = nullptr;
    uint64_t keptAt_ = 0;
    uint64_t copied_ = 0;
};

} // namespace miravelt
