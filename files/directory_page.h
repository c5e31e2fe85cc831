#pragma once
// The full-screen page of a kind's files: the title, the current drive and
// directory, the names eight to a row, their number and the free space.

#include "core/state/files_state.h"

#include <string>

namespace miravelt {

struct Context;
struct FileList;
class DosDrives;

// "C:\" and the current directory of the current drive, as DOS gives it.
std::string currentPathText(const DosDrives& drives);

// Shows the page over a blank palette, waits for a key or button, and puts the screen back.
void showDirectory(Context& ctx, FileKind kind, const FileList& list);

} // namespace miravelt
