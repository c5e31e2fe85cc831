#pragma once
// The names of the files of the current directory that match one search
// pattern, as the file pickers and the directory page show them: at most
// 100 names without their extension, each in a slot of 10 characters, the
// rest of the slot blank. The names come in DOS's order, which is name order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace miravelt {

class DosFiles;

inline constexpr int FileListMaxNames = 100;
inline constexpr int FileListSlotChars = 10;
inline constexpr int FileListNameChars = 8;

struct FileList {
    std::array<char, FileListMaxNames * FileListSlotChars>
        slots; // 1,000 characters, blank before each search
    int count = 0;

    FileList() { slots.fill(' '); }
    // The slot's 10 characters.
    std::string_view slot(int index) const {
        return {slots.data() + static_cast<std::size_t>(index) * FileListSlotChars, FileListSlotChars};
    }
    // The slot's name, up to its first blank.
    std::string name(int index) const {
        const std::string_view s = slot(index);
        return std::string(s.substr(0, s.find(' ')));
    }
};

// The files of the current directory that match a search pattern such as "*.PIC".
FileList buildFileList(DosFiles& files, std::string_view searchPattern);

} // namespace miravelt
