/*
 * Takes a picture named by the user to its place in display memory in three steps. locatePicture
 * works out the paths and whether a display was left from before, readOpenedPicture decodes the
 * file into a buffer of its own, and storeOpenedPicture copies that buffer out. Display memory is
 * thus untouched when reading or decoding fails.
 */
#include "hosts/common/open_picture.h"

#include "files/picture_format.h"
#include "hosts/common/picture_display.h"
#include "platform/dos/dos_names.h"
#include "platform/host/host_files.h"
#include "platform/video/display_memory.h"

#include <algorithm>

namespace miravelt {

std::optional<OpenedPicture> locatePicture(const std::filesystem::path& given,
                                           const std::filesystem::path& stateFolder, std::string& error) {
    std::error_code ec;
    OpenedPicture picture;
    // The weak form accepts a file that does not exist yet. Resolving links and dots matters
    // because the display file is named after this path: two spellings of one existing picture
    // lead to the same display.
    picture.file = std::filesystem::weakly_canonical(std::filesystem::absolute(given, ec), ec);
    if (ec || picture.file.empty()) {
        error = "cannot find the picture " + given.string();
        return std::nullopt;
    }
    if (std::filesystem::is_directory(picture.file, ec)) {
        error = given.string() + " is a folder, not a picture file";
        return std::nullopt;
    }
    picture.folder = picture.file.parent_path();
    if (!std::filesystem::is_directory(picture.folder, ec)) {
        error = "the folder of the picture " + given.string() + " does not exist";
        return std::nullopt;
    }
    // A host name without a DOS form is no failure; the picture opens with an empty name.
    picture.dosName = dosNameOf(picture.file.filename().string()).value_or("");
    picture.display = pictureDisplayPath(stateFolder, picture.file);
    picture.resumed = std::filesystem::exists(picture.display, ec);
    return picture;
}

std::optional<std::vector<uint8_t>> readOpenedPicture(const OpenedPicture& picture, std::string& error) {
    std::vector<uint8_t> planes(3 * PicturePlaneBytes, 0);
    std::error_code ec;
    if (!std::filesystem::exists(picture.file, ec)) return planes; // a new picture
    // A picture file says all it has to say within its first PictureFileMaxBytes.
    const auto file = readHostFile(picture.file, PictureFileMaxBytes, error);
    if (!file) return std::nullopt;
    const std::span<uint8_t> all(planes);
    // These are views into `planes`, so decoding fills the buffer that is returned. Their order is
    // blue, red, green.
    const PicturePlanes each = {all.subspan(0, PicturePlaneBytes),
                                all.subspan(PicturePlaneBytes, PicturePlaneBytes),
                                all.subspan(2 * PicturePlaneBytes, PicturePlaneBytes)};
    if (decodePictureBytes(*file, each) != PictureCheck::Complete) {
        error = picture.file.string() + " is not a picture file (its records do not cover the three planes)";
        return std::nullopt;
    }
    return planes;
}

void storeOpenedPicture(std::span<const uint8_t> planes, std::span<uint8_t> displayBytes) {
    // The planes lie back to back in the buffer but start PlaneWindowBytes apart in display
    // memory, so plane 2 is read from 2 * PicturePlaneBytes and written at 2 * PlaneWindowBytes.
    // Neither span's size is checked here.
    for (std::size_t p = 0; p < 3; ++p)
        std::copy_n(planes.begin() + static_cast<std::ptrdiff_t>(p * PicturePlaneBytes), PicturePlaneBytes,
                    displayBytes.begin() + static_cast<std::ptrdiff_t>(p * PlaneWindowBytes));
}

} // namespace miravelt
