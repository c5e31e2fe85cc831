#pragma once
// Saving the whole picture to a picture file and loading one into the
// planes (the layout is in picture_format.h). Both hide a shown strip while
// they work, so that the rows under it are in the planes, and show it again.

#include "files/file_result.h"
#include "files/picture_format.h"

#include <span>
#include <string_view>

namespace miravelt {

struct Context;

// On failure CriticalErrorFlag is 1 and a file of that name that was there
// before is as it was.
void savePicture(Context& ctx, std::string_view name);

// The whole file is checked before the first plane word changes: a file
// that breaks the layout is refused and the picture stays as it was.
FileRead loadPicture(Context& ctx, std::string_view name, LoadMode mode);

// The same for a picture file that lies in memory (a state of the picture's
// history), checked whole before the first plane word changes.
PictureCheck loadPictureBytes(Context& ctx, std::span<const uint8_t> file, LoadMode mode);

} // namespace miravelt
