#include "hosts/common/picture_display.h"

#include "platform/host/display_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace miravelt {

namespace {

// NAME_MAX of the usual Linux file systems, less what the marks file and the
// temporary name the display file is made under add to its name.
constexpr std::size_t MaxNameBytes = 255 - DisplayFile::NameExtraBytes;
constexpr std::string_view Extension = ".mem";

bool keptAsItIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// FNV-1a, 64 bits: enough to tell apart the long paths of one user.
uint64_t pathHash(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
    return hash;
}

} // namespace

std::filesystem::path pictureDisplayPath(const std::filesystem::path& stateFolder,
                                         const std::filesystem::path& picture) {
    const std::string full = picture.string();
    std::string name;
    // The leading slash is dropped and the others are escaped: /home/a b.pic becomes
    // home%2Fa%20b.pic. A % in the path becomes %25, so a % in name can only start an escape.
    for (std::size_t i = full.starts_with('/') ? 1 : 0; i < full.size(); ++i) {
        const auto c = static_cast<unsigned char>(full[i]);
        if (keptAsItIs(c)) {
            name += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    if (name.size() + Extension.size() > MaxNameBytes) {
        // 16 hex digits, the dash and the closing NUL.
        char hash[18];
        std::snprintf(hash, sizeof hash, "%016llx-", static_cast<unsigned long long>(pathHash(full)));
        // 255 - 4 - 17 leaves 234 bytes for the end of the name.
        const std::size_t keep = MaxNameBytes - Extension.size() - (sizeof hash - 1);
        // At least 18 here, since name is longer than 251 bytes, so looking two bytes back stays
        // inside it. A cut before the 2 of %2F moves on by two.
        std::size_t from = name.size() - keep;
        // Start on a whole character, not inside a %XX.
        while (from < name.size() && (name[from - 1] == '%' || (from >= 2 && name[from - 2] == '%'))) ++from;
        name = hash + name.substr(from);
    }
    return stateFolder / "pictures" / (name + std::string(Extension));
}

} // namespace miravelt
