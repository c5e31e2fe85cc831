#pragma once
// A picture file opened from the command line or a file manager
// (`miravelt PATH.PIC`): drive C: is the picture's folder and its name the
// last picture name, so File, Picture, Save writes it back. It has a display
// file of its own in the state folder, into which the first opening loads it
// with Replace; opening it again resumes that display as it was left, and the
// default display keeps its own picture.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

struct OpenedPicture {
    std::filesystem::path file;    // the full host path
    std::filesystem::path folder;  // drive C:
    std::string dosName;           // "GARDEN.PIC"; empty when the host name is no 8.3 name
    std::filesystem::path display; // its own display file
    bool resumed = false;          // that display file was there already
};

// Where a picture given on the command line goes, from the folder of the
// state files. A file that does not exist yet is a new picture, when its
// folder does. On failure nothing and a message for the user.
std::optional<OpenedPicture> locatePicture(const std::filesystem::path& given,
                                           const std::filesystem::path& stateFolder, std::string& error);

// The picture file read and checked whole: its blue, red and green planes,
// PicturePlaneBytes each, as loading with Replace leaves them (the planes
// cleared, then the picture). A new picture is black. On failure nothing and
// a message.
std::optional<std::vector<uint8_t>> readOpenedPicture(const OpenedPicture& picture, std::string& error);

// Puts the planes read by readOpenedPicture into display memory.
void storeOpenedPicture(std::span<const uint8_t> planes, std::span<uint8_t> displayBytes);

} // namespace miravelt
