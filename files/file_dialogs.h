#pragma once
// The File command's questions on the menu row: the name entry, the
// overwrite and remove questions, and the existence test before a save.

#include "core/file_list.h"
#include "core/state/files_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace miravelt {

struct Context;

// The mark after the characters typed so far.
inline constexpr uint8_t TypingMark = 0xDC;

// A key that makes a character of a file name, as a capital; nothing for any other key.
std::optional<char> fileNameCharAllowed(uint16_t key);

// Lets the user edit the kind's last name (at most eight characters); gives
// back the name with the kind's extension, which becomes the last name, or
// nothing for Esc.
std::optional<std::string> enterFileName(Context& ctx, FileKind kind);

// A file of that name can be opened.
bool fileExists(Context& ctx, std::string_view name);

// The overwrite question: true for yes.
bool confirmOverwrite(Context& ctx);

// The kind's files in the current directory.
FileList filesOfKind(Context& ctx, FileKind kind);

// One of the kind's files chosen on the menu row, with its extension; it
// becomes the last name. Nothing for Esc or an empty list.
std::optional<std::string> chooseFileToLoad(Context& ctx, FileKind kind);

// The name to save under (enterFileName), the overwrite question asked where
// a file has it already; nothing when the user backs out.
std::optional<std::string> chooseNameToSave(Context& ctx, FileKind kind);

// One of the kind's files chosen, the remove question, then the file
// deleted; a refusal is reported.
void removeChosenFile(Context& ctx, FileKind kind);

// The file error message, after which the command goes back to its menu.
void showFileError(Context& ctx);

} // namespace miravelt
