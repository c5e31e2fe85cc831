#include "platform/video/marks_record.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace miravelt {

namespace {

// A kill ends the process between two of its stores, never inside one, and
// every store made reaches the mapped file; what must not happen is the
// compiler moving a flag's store before the copy it stands for.
void keepOrder() { std::atomic_signal_fence(std::memory_order_seq_cst); }

uint64_t load64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    return value;
}
void store64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

const uint8_t* canvasOf(std::span<const uint8_t> display, Plane p) {
    return display.data() + PlaneWindowBytes * static_cast<std::size_t>(p);
}

// The picture of the strip's rows while it is shown lies in the save area.
void copyPicture(std::span<const uint8_t> display, bool stripShown, int stripRow, uint8_t* planes) {
    for (Plane p : AllPlanes) {
        const uint8_t* window = canvasOf(display, p);
        uint8_t* into = planes + CanvasBytes * static_cast<std::size_t>(p);
        std::memcpy(into, window, CanvasBytes);
        if (stripShown)
            std::memcpy(into + RowBytes * stripRow, window + StripSaveOffset, RowBytes * StripSaveRows);
    }
}

} // namespace

bool marksRecordRecognised(std::span<const uint8_t> record) {
    return record.size() >= MarksRecordBytes &&
           std::memcmp(record.data(), MarksMagic, MarksMagicBytes) == 0 &&
           loadPlaneWord(record.data() + MarksVersionOffset) == MarksVersion;
}

void initialiseMarksRecord(std::span<uint8_t> record, uint64_t device, uint64_t inode) {
    std::memset(record.data(), 0, MarksCheckpointOffset);
    std::memcpy(record.data(), MarksMagic, MarksMagicBytes);
    storePlaneWord(record.data() + MarksVersionOffset, MarksVersion);
    store64(record.data() + MarksDeviceOffset, device);
    store64(record.data() + MarksInodeOffset, inode);
}

uint64_t marksRecordDevice(std::span<const uint8_t> record) {
    return load64(record.data() + MarksDeviceOffset);
}
uint64_t marksRecordInode(std::span<const uint8_t> record) {
    return load64(record.data() + MarksInodeOffset);
}

MarksRecovery recoverPicture(std::span<uint8_t> display, std::span<uint8_t> record, std::string& problem) {
    if (display.size() < DisplayMemoryBytes || record.size() < MarksRecordBytes) {
        problem = "the display memory or the marks record is cut short";
        return MarksRecovery::NothingToDo;
    }
    const uint8_t marked = record[MarksMarkedOffset];
    const uint8_t stripShown = record[MarksStripShownOffset];
    const int stripRow = loadPlaneWord(record.data() + MarksStripRowOffset);
    MarksRecovery done = MarksRecovery::NothingToDo;
    if (marked > 1 || stripShown > 1 || (stripShown == 1 && stripRow > MarksLastStripRow)) {
        problem = "the marks record holds marked " + std::to_string(marked) + ", strip shown " +
                  std::to_string(stripShown) + " at row " + std::to_string(stripRow) +
                  "; nothing was put back from it";
    } else if (marked == 1) {
        // A whole picture: the strip's rows are in it too.
        for (Plane p : AllPlanes)
            std::memcpy(display.data() + PlaneWindowBytes * static_cast<std::size_t>(p),
                        record.data() + MarksCheckpointOffset + CanvasBytes * static_cast<std::size_t>(p),
                        CanvasBytes);
        done = MarksRecovery::CheckpointPutBack;
    } else if (stripShown == 1) {
        for (Plane p : AllPlanes) {
            uint8_t* window = display.data() + PlaneWindowBytes * static_cast<std::size_t>(p);
            std::memcpy(window + RowBytes * stripRow, window + StripSaveOffset, RowBytes * StripSaveRows);
        }
        done = MarksRecovery::StripPutBack;
    }
    // Cleared only once the picture is back: a start cut short does it again.
    // A record that is clear already is left unwritten, so that a start after
    // a clean end leaves the marks file's pages as they were on the disk.
    keepOrder();
    constexpr std::size_t Fields = MarksMarkedOffset, FieldsEnd = MarksKindsOffset + 2;
    if (std::any_of(record.begin() + Fields, record.begin() + FieldsEnd, [](uint8_t b) { return b != 0; })) {
        record[MarksMarkedOffset] = 0;
        record[MarksStripShownOffset] = 0;
        storePlaneWord(record.data() + MarksStripRowOffset, 0);
        storePlaneWord(record.data() + MarksKindsOffset, 0);
    }
    return done;
}

MarksRecord::MarksRecord(std::span<uint8_t> bytes) : bytes_(bytes.first(MarksRecordBytes)) {}

void MarksRecord::recordStripShown(int firstRow) {
    storePlaneWord(bytes_.data() + MarksStripRowOffset, static_cast<uint16_t>(firstRow));
    keepOrder();
    bytes_[MarksStripShownOffset] = 1;
    keepOrder();
}

void MarksRecord::recordStripHidden() {
    keepOrder();
    bytes_[MarksStripShownOffset] = 0;
}

void MarksRecord::takeCheckpoint(const DisplayMemory& display) {
    // A final change made while marks lay in the picture also counts, though
    // it reached the checkpoint too: the copy is left out only when nothing
    // at all has changed.
    const bool current = keepCheckpoints_ && keptFrom_ == &display && keptAt_ == display.pictureChanges();
    if (!current) {
        copyPicture(display.bytes(), bytes_[MarksStripShownOffset] == 1,
                    loadPlaneWord(bytes_.data() + MarksStripRowOffset),
                    bytes_.data() + MarksCheckpointOffset);
        ++copied_;
    }
    keptFrom_ = &display;
    keptAt_ = display.pictureChanges();
    keepOrder();
    bytes_[MarksMarkedOffset] = 1;
    keepOrder();
}

void MarksRecord::clearMarked() {
    keepOrder();
    bytes_[MarksMarkedOffset] = 0;
}

bool MarksRecord::marked() const { return bytes_[MarksMarkedOffset] == 1; }

void MarksRecord::recordKinds(uint16_t kinds) { storePlaneWord(bytes_.data() + MarksKindsOffset, kinds); }

uint8_t* MarksRecord::checkpointPlane(Plane plane) {
    return bytes_.data() + MarksCheckpointOffset + CanvasBytes * static_cast<std::size_t>(plane);
}

} // namespace miravelt
