#pragma once
// DOS file names as the emulated DOS sees them: 8.3 names in capitals, the
// wildcard patterns of find-first, and paths with a drive letter and
// backslashes. Host names that are not 8.3 names do not exist for DOS.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt {

inline constexpr std::size_t DosBaseMaxChars = 8;
inline constexpr std::size_t DosExtensionMaxChars = 3;
inline constexpr std::size_t DosNameMaxChars = DosBaseMaxChars + 1 + DosExtensionMaxChars; // 12
// The longest current directory DOS keeps, without the drive and the leading backslash.
inline constexpr std::size_t DosDirectoryMaxChars = 63;
inline constexpr int DosDriveCount = 26; // A: to Z:

// The 52 characters of a name besides the dot: A to Z, 0 to 9 and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool isDosNameChar(char c);

// The DOS name of a name part ("picture.pic" gives "PICTURE.PIC"); nothing
// when it is not a valid 8.3 name ("." and ".." are not).
std::optional<std::string> dosNameOf(std::string_view name);

// True when an 8.3 name matches a find pattern: the name and the extension
// are compared as fields of 8 and 3 characters, "?" matches any character or
// the blank after a short field, "*" fills the rest of its field with "?".
bool matchesDosPattern(std::string_view dosName, std::string_view pattern);

// A DOS path taken apart: "B:\PICS\OLD.PIC" is drive 1, absolute, PICS and OLD.PIC.
struct DosPath {
    std::optional<int> drive; // 0 for A:, when the path names one
    bool absolute = false;    // it starts with a backslash
    // Each part upper-cased; "." and ".." kept for the drive to resolve.
    std::vector<std::string> parts;
};

// Either backslash or slash separates parts. Nothing for an empty part
// within the path, a part that is not an 8.3 name, ".", or "..", or a bad
// drive; a single separator at the end is allowed.
std::optional<DosPath> parseDosPath(std::string_view path);

// The directory a path leads to from a current directory (parts from the
// root). Nothing when ".." would go above the root.
std::optional<std::vector<std::string>> resolveDosParts(const std::vector<std::string>& current,
                                                        const DosPath& path);

} // namespace miravelt
