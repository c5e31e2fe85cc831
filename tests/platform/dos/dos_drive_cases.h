#pragma once
// The DOS drives and files over drive folders that a test makes: the cases
// of dos_drives_tests.cpp run over folders in memory there, and over folders
// on the host's disk in tests/platform/host/posix_folder_tests.cpp.

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt::test {

// The names findFirst and findNext give for the pattern, in their order.
inline std::vector<std::string> findDosNames(DosFiles& files, std::string_view pattern,
                                             uint8_t attributes = DosAttributeArchive) {
    std::array<uint8_t, FindBufferBytes> area{};
    files.setDiskTransferArea(area);
    std::vector<std::string> names;
    for (bool found = files.findFirst(pattern, attributes); found; found = files.findNext())
        names.emplace_back(reinterpret_cast<const char*>(area.data() + FindNameOffset));
    return names;
}

// At most 1000 bytes of an open file, which is then closed; nothing for handle 0.
inline std::vector<uint8_t> readDosHandle(DosFiles& files, uint16_t handle) {
    if (!handle) return {};
    std::vector<uint8_t> bytes(1000);
    bytes.resize(files.read(handle, bytes));
    files.close(handle);
    return bytes;
}

inline std::vector<uint8_t> readDosFile(DosFiles& files, std::string_view name) {
    return readDosHandle(files, files.openRead(name));
}

// A new file of the bytes, made, written and closed whole.
inline bool writeDosFile(DosFiles& files, std::string_view name, const std::vector<uint8_t>& bytes) {
    const uint16_t handle = files.create(name);
    return handle && files.write(handle, bytes) == bytes.size() && files.close(handle);
}

class DosDriveCases : public ::testing::TestWithParam<TestFolderMaker> {
  protected:
    std::unique_ptr<TestFolder> c = GetParam()();
    std::unique_ptr<TestFolder> d = GetParam()();
    std::unique_ptr<TestFolder> data = GetParam()();
    DosDrives drives{roots()};
    DosFiles files{drives, data->host()};

    DosDrives::Roots roots() const {
        DosDrives::Roots r{};
        r[DriveC] = c->host();
        r[3] = d->host();
        return r;
    }
    std::vector<std::string> find(std::string_view pattern, uint8_t attributes = DosAttributeArchive) {
        return findDosNames(files, pattern, attributes);
    }
    std::vector<uint8_t> readAll(std::string_view name) { return readDosFile(files, name); }
    std::vector<uint8_t> readHandle(uint16_t handle) { return readDosHandle(files, handle); }
    bool writeAll(std::string_view name, const std::vector<uint8_t>& bytes) {
        return writeDosFile(files, name, bytes);
    }
};

} // namespace miravelt::test
