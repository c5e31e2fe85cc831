#pragma once
// The drive and directory entry of the File command.

namespace miravelt {

struct Context;

// Lets the user edit the path of the current drive and directory and
// changes to it on Enter. An entry that starts with a letter and a colon
// selects that drive first (the letter and colon alone select only the
// drive); any other entry is a directory of the current drive. When the
// change fails the drive that was current is selected again and the
// failure reported.
void changeDirectory(Context& ctx);

} // namespace miravelt
