#pragma once
// MS-DOS file handles and the find services over the drives' host folders.
// Names are DOS paths: a bare name is looked up in the current directory of
// the current drive.
//
// A file made with create() replaces the file of that name only when it is
// closed with every byte written; until then the old file stays as it was,
// and a create that fails anywhere leaves it alone (see HostWriter).

#include "platform/dos/dos_drives.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt {

// The disk transfer area that find-first and find-next fill, 43 bytes:
//
//   offset  size  content
//   0       21    kept for find-next: bytes 0-1 the search, 2-3 the next entry
//   21      1     attribute of the file found (10h folder, 20h file)
//   22      2     time: bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
//   24      2     date: bits 15-9 year - 1980, 8-5 month, 4-0 day
//   26      4     size in bytes
//   30      13    the name, "NAME.EXT" and a zero byte
//
// Numbers of more than one byte are stored low byte first.
inline constexpr std::size_t FindBufferBytes = 43;
inline constexpr std::size_t FindNameOffset = 0x1E;
inline constexpr std::size_t FindAttributeOffset = 21;
inline constexpr std::size_t FindTimeOffset = 22;
inline constexpr std::size_t FindDateOffset = 24;
inline constexpr std::size_t FindSizeOffset = 26;
inline constexpr uint8_t DosAttributeDirectory = 0x10;
inline constexpr uint8_t DosAttributeArchive = 0x20;

class DosFiles {
  public:
    // programData: the folder where the installed program keeps its own files, or none.
    DosFiles(const DosDrives& drives, std::shared_ptr<HostFolder> programData = {})
        : drives_(drives), programData_(std::move(programData)) {}
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    // Open for reading (function 3Dh, AL = 0); 0 on failure (handle numbers start at 5 as under DOS).
    uint16_t openRead(std::string_view name);
    // Open one of the program's own files: the current directory first, then the data folder.
    uint16_t openProgramFile(std::string_view name);
    // The program's own files in a folder of the data folder (the shipped
    // fonts): the DOS names there that match a find pattern, in name order.
    std::vector<std::string> programFolderNames(std::string_view folder, std::string_view pattern) const;
    // Opens one of those for reading by its DOS name; 0 when there is none.
    uint16_t openProgramFolderFile(std::string_view folder, std::string_view dosName);
    // Create a file for writing (function 3Ch); 0 on failure.
    uint16_t create(std::string_view name);
    // Bytes read (3Fh), 0 at the end of the file or on failure.
    std::size_t read(uint16_t handle, std::span<uint8_t> into);
    // Bytes written (40h); fewer than given on failure.
    std::size_t write(uint16_t handle, std::span<const uint8_t> bytes);
    bool seek(uint16_t handle, long offset); // 42h from the start
    // Close (3Eh). A file from create() takes its name now; false when that
    // fails or a write had failed, and then the old file is kept.
    bool close(uint16_t handle);
    // Delete a file (41h).
    bool remove(std::string_view name);

    // Find services: the buffer is the disk transfer area (1Ah) the next two fill.
    void setDiskTransferArea(std::span<uint8_t, FindBufferBytes> buffer) { transferArea_ = buffer; }
    // Find the first file of a pattern such as "*.PIC" (4Eh). Attribute 20h
    // finds files; with 10h folders too. Names come in name order.
    bool findFirst(std::string_view pattern, uint8_t attributes);
    bool findNext(); // 4Fh

    // Set when a disk operation failed under a call, as the critical-error
    // handler does: a read or write that broke off, a file that could not
    // take its name. File routines clear it before a call and test it after.
    uint8_t criticalErrorFlag = 0;

  private:
    struct OpenFile {
        std::unique_ptr<HostReader> read;
        std::unique_ptr<HostWriter> written;
    };
    uint16_t adopt(OpenFile file);
    uint16_t adoptReader(std::unique_ptr<HostReader> reader);
    bool fillTransferArea();

    const DosDrives& drives_;
    std::shared_ptr<HostFolder> programData_;
    std::map<uint16_t, OpenFile> open_;
    uint16_t nextHandle_ = 5;

    std::span<uint8_t, FindBufferBytes> transferArea_{ownTransferArea_};
    std::array<uint8_t, FindBufferBytes> ownTransferArea_{};
    std::vector<DosEntry> found_;
    uint16_t search_ = 0;
};

} // namespace miravelt
