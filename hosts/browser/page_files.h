#pragma once
// Files that come into the page and go out of it. A file dropped on the page
// or chosen with its file button is checked by the reader the program itself
// uses for its kind (a picture, a block, a pattern, a font) and goes onto
// drive C: under its DOS name only when that reader takes it whole; a PNG
// image comes as the canvas's pixels and becomes a picture file. What goes out
// is the picture as the next start would find it: without the marks of the
// moment.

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

// The DOS name a PNG image takes as a picture (NAME.PIC), or nothing and why.
Upload pictureNameForImage(std::string_view hostName);

// A picture file of width x height RGBA pixels: each the nearest of the eight
// colours by RGB distance, a transparent one laid on black; cut to 720 x 300
// from the top-left corner, a smaller image padded with black.
std::vector<uint8_t> pictureOfRgba(std::span<const uint8_t> rgba, int width, int height);

// The display memory with the picture put back as the record says (a copy;
// neither is changed).
std::vector<uint8_t> displayWithoutMarks(std::span<const uint8_t> display, std::span<const uint8_t> marks);
// The picture of that display memory as a picture file.
std::vector<uint8_t> pictureFileOf(std::span<const uint8_t> display);
// Its 720 x 300 pixels as RGBA bytes, in the eight colours.
std::vector<uint8_t> pictureRgbaOf(std::span<const uint8_t> display);

} // namespace miravelt
