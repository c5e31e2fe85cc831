/*
 * Runs a DOS file search and copies the base name of each match into a blank-filled slot, until
 * the matches or the slots run out.
 */
#include "core/file_list.h"

#include "platform/dos/dos_files.h"

#include <algorithm>
#include <cstring>

namespace miravelt {

FileList buildFileList(DosFiles& files, std::string_view searchPattern) {
    FileList list;
    std::array<uint8_t, FindBufferBytes> findBuffer{};
    // Must precede the search, because findFirst and findNext deliver each match through this
    // buffer.
    files.setDiskTransferArea(findBuffer);
    for (bool found = files.findFirst(searchPattern, DosAttributeArchive);
         found && list.count < FileListMaxNames; found = files.findNext()) {
        // The characters of the name before its dot.
        const auto* name = reinterpret_cast<const char*>(findBuffer.data() + FindNameOffset);
        const std::string_view found8(name, std::min<std::size_t>(std::strlen(name), FileListNameChars + 4));
        const std::string_view base =
            found8.substr(0, std::min(found8.find('.'), std::size_t{FileListNameChars}));
        // The slot's remaining characters keep their blanks: CAT.PIC leaves CAT and seven blanks,
        // which name() relies on.
        std::copy(base.begin(), base.end(), list.slots.begin() + list.count * FileListSlotChars);
        ++list.count;
    }
    return list;
}

} // namespace miravelt
