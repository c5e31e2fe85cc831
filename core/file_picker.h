#pragma once
// Choosing one name of a FileList on the menu row: eight names at a time,
// the current one highlighted, moved with Left and Right (or the mouse
// across) and chosen with Enter; Esc cancels.

#include <optional>
#include <string_view>

namespace miravelt {

struct Context;
struct FileList;

inline constexpr std::string_view NoFilesMessage = "No files.  Press any key...";

// The chosen slot, or nothing for Esc. An empty list shows NoFilesMessage,
// waits for a key and gives nothing. The strip must be shown.
std::optional<int> pickFile(Context& ctx, const FileList& list);

} // namespace miravelt
