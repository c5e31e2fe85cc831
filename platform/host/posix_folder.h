#pragma once
// Host folders on the disk for the DOS drives and the program's data folder.
// A folder opened from a drive's root stays beneath it: every open goes
// through the root with the kernel's beneath resolution (openat2), so a
// link is followed only while it stays on the drive; without openat2 each
// part is opened on its own and links are not followed at all.

#include "platform/dos/host_folder.h"

#include <filesystem>
#include <memory>

namespace miravelt {

// The folder at path as the root of a drive; nothing when it cannot be opened.
std::shared_ptr<HostFolder> openPosixFolder(const std::filesystem::path& path);

} // namespace miravelt
