#pragma once
// Display memory kept in a host file mapped into the process, so that what is
// drawn survives a crash or a kill, and the next run starts on the picture the
// last one left. The file is locked while in use, and its whole size is
// reserved on the disk when it is made, so that a full disk is refused at the
// start and can never fault a write into the mapping later.
//
// Beside it, `<display file>.marks` holds the record of the marks in the
// picture (platform/marks_record.h), opened, sized, locked and mapped with
// it; opening puts the picture back as a run that was killed with marks on
// the screen left it, before anything else sees the memory.

#include "platform/host/host_files.h"
#include "platform/video/marks_record.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace miravelt {

class DisplayFile {
  public:
    DisplayFile() = default;
    ~DisplayFile();
    DisplayFile(const DisplayFile&) = delete;
    DisplayFile& operator=(const DisplayFile&) = delete;

    // Opens and maps the file, or makes it (all zeros) when there is none. A
    // file of any other size, 0 bytes too, is refused and left alone. On
    // failure gives a message for the user, and leaves nothing it made: no
    // display file, no marks file, no folder.
    bool open(const std::filesystem::path& path, std::string& error);
    std::span<uint8_t> bytes() { return {data_, size_}; }
    std::span<uint8_t> marksBytes() { return {marks_, marks_ ? MarksRecordBytes : 0}; }
    void sync();
    // The open files, to tell them from the files a run writes.
    FileIdentity identity() const { return identity_; }
    FileIdentity marksIdentity() const { return marksIdentity_; }
    // What opening did with a record it could not use, for the user; empty when all was well.
    const std::string& notice() const { return notice_; }
    // What opening did with the record the last run left.
    MarksRecovery recovery() const { return recovery_; }

    // The side file of a display file: its name with ".marks" after it.
    static std::filesystem::path marksPathFor(const std::filesystem::path& display);
    // The most bytes the files made beside a display file add to its name:
    // ".marks", and "." before and ".new-PID-N" after it while it is made.
    static constexpr std::size_t NameExtraBytes = 16;

    // The default place: $XDG_STATE_HOME/miravelt/display.mem, or ~/.local/state/...
    static std::filesystem::path defaultPath();

  private:
    // Made whole beside its place, then named; `made` tells whether this call named it.
    bool create(const std::filesystem::path& path, bool& made, std::string& error);
    bool openOrMake(const std::filesystem::path& path, bool& made, std::string& error);
    bool openMarks(const std::filesystem::path& path, std::string& error);
    void takeRecord(const std::filesystem::path& path, bool madeNow, std::size_t sizeFound);
    void closeFile();
    void closeMarks(bool flush = true);
    // Of both files' bytes, as mapped now.
    uint64_t fingerprint() const;

    int fd_ = -1;
    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    FileIdentity identity_{};
    int marksFd_ = -1;
    uint8_t* marks_ = nullptr;
    FileIdentity marksIdentity_{};
    std::string notice_;
    MarksRecovery recovery_ = MarksRecovery::NothingToDo;
    // Both files as they were opened, before the record was taken.
    uint64_t openedFingerprint_ = 0;
};

} // namespace miravelt
