#pragma once
// Files that come into the page and go out of it. A file dropped on the page
// or chosen with its file button is checked by the reader the program itself
// uses for its kind (a picture, a block, a pattern, a font) and goes onto
// drive C: under its DOS name only when that reader takes it whole; a PNG
// image comes as the browser's pixels and becomes a picture (or block or
// pattern) file. What goes out is the picture as the next start would find
// it: without the marks of the moment.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace miravelt {

struct Upload {
    std::string dosName; // empty when refused
    std::string message; // what was done, or why it was refused
};

// A file of ours by its name's extension (.PIC, .BLK, .PAT, .FON, any case),
// checked whole; anything else is refused and changes nothing.
Upload checkUpload(std::string_view hostName, std::span<const uint8_t> bytes);

// The DOS name a PNG image takes: NAME.PIC, or the name before .png when it
// is a picture's, block's or pattern's (GARDEN.BLK.png is GARDEN.BLK); or
// nothing and why.
Upload nameForImage(std::string_view hostName);

// A PNG image's file before the browser reads it: refused (with why) when it
// is no PNG or larger than the desktop takes, so that nothing reads it then.
Upload checkImage(std::string_view hostName, std::span<const uint8_t> file);

// A PNG image made a file of drive C: by the desktop's import, its pixels read
// by the browser (8-bit RGBA, not premultiplied, width x height) and its size,
// pixel shape and texts from the file. An export of MIRAVELT's in either shape
// comes back as it was; any other image is taken one for one from its
// top-left corner, as --from-png --crop does (the page does not scale images).
struct ImageUpload {
    Upload upload;
    std::vector<uint8_t> file; // the picture, block or pattern file, when taken
};
ImageUpload importImage(std::string_view hostName, std::span<const uint8_t> png,
                        std::span<const uint8_t> rgba, int width, int height);

// The display memory with the picture put back as the record says (a copy;
// neither is changed).
std::vector<uint8_t> displayWithoutMarks(std::span<const uint8_t> display, std::span<const uint8_t> marks);
// The picture of that display memory as a picture file.
std::vector<uint8_t> pictureFileOf(std::span<const uint8_t> display);
// Its 720 x 300 pixels as RGBA bytes, in the eight colours.
std::vector<uint8_t> pictureRgbaOf(std::span<const uint8_t> display);
// Its PNG, as the desktop's --to-png makes it (the screen's 4:3 shape, 720 x
// 540), in stored deflate blocks: the page compresses it.
std::vector<uint8_t> picturePngOf(std::span<const uint8_t> display);

} // namespace miravelt
