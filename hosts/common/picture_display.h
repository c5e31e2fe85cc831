#pragma once
// Where an opened picture keeps its display: every picture opened from the
// command line (or a file manager) gets a display file of its own, so that
// opening it never overwrites the work in another display, and opening it
// again resumes it where it was left.

#include <filesystem>

namespace miravelt {

// The display file of the picture at `picture` (a full path): in the
// `pictures` folder of the state folder, named after that path with every
// byte but letters, digits, '.', '_' and '-' written as %XX, so that no two
// pictures share one. A name too long for the file system, with the marks
// file's and the temporary name's additions, keeps its end (the picture's
// own name) behind a hash of the whole path, so that any path opens.
std::filesystem::path pictureDisplayPath(const std::filesystem::path& stateFolder,
                                         const std::filesystem::path& picture);

} // namespace miravelt
