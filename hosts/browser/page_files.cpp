/*
 * Checks files by the kind their DOS name gives, turns PNG pixels into picture, block or pattern
 * files, and turns display memory back into a picture file, pixels or a PNG. An import runs in a
 * fixed order: the name, then the size in the PNG header, then the browser's pixels against that
 * size, and only then the conversion. A refusal is an Upload with an empty dosName and the reason
 * in its message, which is what callers test. The functions share no state and work on copies, so
 * the display and marks passed in stay as they are.
 */
#include "hosts/browser/page_files.h"

#include "hosts/common/color_grid.h"
#include "hosts/common/export_shape.h"
#include "hosts/common/png_export.h"
#include "hosts/common/png_import.h"
#include "platform/host/png_image.h"

#include "display/pixel.h"
#include "draw/font_file.h"
#include "files/block_format.h"
#include "files/pattern_format.h"
#include "files/picture_format.h"
#include "platform/dos/dos_names.h"
#include "platform/video/display_memory.h"
#include "platform/video/marks_record.h"
#include "platform/video/screen_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace miravelt {

namespace {

// The part after the first dot, without the dot; a name that has no dot gives an empty string,
// which matches none of the kinds.
std::string extensionOf(const std::string& dosName) {
    const auto dot = dosName.find('.');
    return dot == std::string::npos ? std::string() : dosName.substr(dot + 1);
}

// The spans are views into the display's memory, so decoding into them writes there. The order is
// blue, red, green, the same one pictureFileOf uses to encode.
PicturePlanes planesOf(DisplayMemory& display) {
    return {display.planeBytes(Plane::Blue).first(PicturePlaneBytes),
            display.planeBytes(Plane::Red).first(PicturePlaneBytes),
            display.planeBytes(Plane::Green).first(PicturePlaneBytes)};
}

// An empty string means no problem, and checkUpload relies on that for each kind. The return after
// the switch serves a value that none of the cases names.
const char* pictureProblem(PictureCheck check) {
    switch (check) {
    case PictureCheck::Complete:
        return "";
    case PictureCheck::EndsEarly:
        return "its data ends before the three planes are covered";
    case PictureCheck::EmptyRecord:
        return "a record has the count 0";
    case PictureCheck::RecordTooLong:
        return "a record runs past the end of its plane";
    }
    return "it is broken";
}

const char* blockProblem(BlockFileCheck check) {
    switch (check) {
    case BlockFileCheck::Complete:
        return "";
    case BlockFileCheck::Short:
        return "it ends before its block does";
    case BlockFileCheck::BadCorners:
        return "its corners lie outside the picture";
    case BlockFileCheck::BadWords:
        return "its row width does not fit the block";
    case BlockFileCheck::BadPlaneBytes:
        return "its planes do not have the size it gives";
    case BlockFileCheck::BitsPastEdge:
        return "it has bits beyond the block's right edge";
    }
    return "it is broken";
}

const char* patternProblem(PatternFileCheck check) {
    switch (check) {
    case PatternFileCheck::Complete:
        return "";
    case PatternFileCheck::Short:
        return "it ends before its cells do";
    case PatternFileCheck::BadSize:
        return "its size is outside 1 to 32 columns and 1 to 20 rows";
    case PatternFileCheck::BadColor:
        return "a cell has a colour above 7";
    }
    return "it is broken";
}

std::string fontProblem(std::span<const uint8_t> bytes) {
    std::size_t at = 0;
    std::array<uint8_t, FontBufferBytes> buffer{};
    const FontRead read = readFontFile(
        [&](std::span<uint8_t> into) {
            // The reader pulls the file piece by piece, and at remembers how far it has come. Once
            // everything is handed out the minimum is 0, which tells the reader that the file has
            // ended.
            const std::size_t n = std::min(into.size(), bytes.size() - at);
            std::memcpy(into.data(), bytes.data() + at, n);
            at += n;
            return n;
        },
        buffer);
    return read == FontRead::Loaded ? "" : "a glyph has more than 63 strokes";
}

// The top bytes are widened before the shift, because a plain byte becomes a signed int and one of
// 0x80 or more would not fit after a shift by 24. The bytes 00 00 02 D0 give 720.
uint32_t bigEndian32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// What the browser's pixels do not give of a PNG file: its size, from the
// header, and its pHYs and tEXt chunks, as the desktop's reader keeps them.
struct PngChunks {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelsPerUnitX = 0;
    uint32_t pixelsPerUnitY = 0;
    std::vector<PngText> texts;
};

// Walks the chunks up to the image data's end, each within the file; nothing,
// and why, for a file that is no PNG or whose header is cut short.
std::optional<PngChunks> pngChunksOf(std::span<const uint8_t> file, std::string& error) {
    // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, checksum
    // 4. This makes the reads of the width at 16 and the height at 20 stay inside the file.
    if (file.size() < 33 || std::memcmp(file.data(), PngSignature, 8) != 0 ||
        std::memcmp(file.data() + 12, "IHDR", 4) != 0 || bigEndian32(file.data() + 8) != 13) {
        error = "it is not a PNG file";
        return std::nullopt;
    }
    PngChunks chunks;
    chunks.width = bigEndian32(file.data() + 16);
    chunks.height = bigEndian32(file.data() + 20);
    // Each chunk takes 12 bytes besides its data. The walk begins at IHDR, which no branch below
    // handles, and at never passes the file's end, so the subtraction cannot wrap.
    for (std::size_t at = 8; file.size() - at >= 12;) {
        const uint32_t length = bigEndian32(file.data() + at);
        // Compared by subtracting from what is left, as adding 12 to a length near the 32-bit
        // limit could wrap. A chunk that is cut short ends the walk, and what was found before it
        // is kept.
        if (length > file.size() - at - 12) break;
        const char* type = reinterpret_cast<const char*>(file.data() + at + 4);
        const uint8_t* data = file.data() + at + 8;
        // The ninth byte, the unit, is not read; only the two densities are kept.
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9) {
            chunks.pixelsPerUnitX = bigEndian32(data);
            chunks.pixelsPerUnitY = bigEndian32(data + 4);
        } else if (std::memcmp(type, "tEXt", 4) == 0 && chunks.texts.size() < PngTextsKept) {
            const std::string_view chunk(reinterpret_cast<const char*>(data), length);
            const std::size_t nul = chunk.find('\0');
            // The keyword before the zero byte must have 1 to 79 characters, as PNG demands; other
            // texts are passed over, and a long value is cut to PngTextBytesKept.
            if (nul != std::string_view::npos && nul >= 1 && nul <= 79)
                chunks.texts.push_back({std::string(chunk.substr(0, nul)),
                                        std::string(chunk.substr(nul + 1, PngTextBytesKept))});
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    return chunks;
}

std::string withCommas(uint64_t n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the places still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping above 0 keeps 720 from getting a comma in front.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

} // namespace

Upload checkUpload(std::string_view hostName, std::span<const uint8_t> bytes) {
    const std::string shown(hostName.substr(0, 80));
    const auto dosName = dosNameOf(hostName);
    if (!dosName)
        return {"",
                shown + " is not a DOS name (up to 8 letters or digits, a dot and 3); nothing was changed"};
    const std::string kind = extensionOf(*dosName);
    std::string problem;
    if (kind == "PIC") {
        // A scratch display takes the decoded planes and is thrown away; only the check's result
        // matters here.
        std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
        DisplayMemory display(memory);
        problem = pictureProblem(
            decodePictureBytes(bytes.first(std::min(bytes.size(), PictureFileMaxBytes)), planesOf(display)));
    } else if (kind == "BLK") {
        problem = blockProblem(checkBlockFile(bytes));
    } else if (kind == "PAT") {
        problem = patternProblem(checkPatternFile(bytes));
    } else if (kind == "FON") {
        problem = fontProblem(bytes);
    } else {
        return {"", shown + " is not a picture, block, pattern, font or PNG file; nothing was changed"};
    }
    if (!problem.empty()) return {"", *dosName + " was refused: " + problem + "; nothing was changed"};
    return {*dosName, *dosName + " is on drive C:"};
}

Upload nameForImage(std::string_view hostName) {
    // Without a dot rfind gives npos, and substr then takes the whole name.
    const std::string_view base = hostName.substr(0, hostName.rfind('.'));
    // GARDEN.BLK.png: the file it is the export of.
    if (const auto dosName = dosNameOf(base); dosName && fileKindOfName(*dosName))
        return {*dosName, *dosName + " is on drive C:"};
    // Only the part before the first dot counts, cut to 8 characters: landscape.png is tried as
    // landscap.PIC.
    const std::string_view stem = base.substr(0, base.find('.'));
    const auto dosName =
        dosNameOf(std::string(stem.substr(0, std::min<std::size_t>(stem.size(), 8))) + ".PIC");
    if (!dosName)
        return {"",
                std::string(hostName.substr(0, 80)) +
                    ": its name does not make a DOS name (up to 8 letters or digits); nothing was changed"};
    return {*dosName, *dosName + " is on drive C:"};
}

Upload checkImage(std::string_view hostName, std::span<const uint8_t> file) {
    // The name is settled first, so a name that cannot be used is refused before the file's bytes
    // are looked at.
    Upload named = nameForImage(hostName);
    if (named.dosName.empty()) return named;
    const std::string shown(hostName.substr(0, 80));
    std::string error;
    const auto chunks = pngChunksOf(file, error);
    if (!chunks) return {"", shown + " was refused: " + error + "; nothing was changed"};
    // The size comes from the header alone, before any pixels are decoded. The product is formed
    // in 64 bits so that two large sides cannot wrap to a small number.
    if (chunks->width == 0 || chunks->height == 0 || chunks->width > static_cast<uint32_t>(PngLargestSide) ||
        chunks->height > static_cast<uint32_t>(PngLargestSide) ||
        uint64_t{chunks->width} * chunks->height > PngLargestPixels)
        return {"", shown + " was refused: the image is " + withCommas(chunks->width) + " x " +
                        withCommas(chunks->height) + " pixels, beyond the " + withCommas(PngLargestSide) +
                        " either way and " + withCommas(PngLargestPixels) +
                        " in all that are taken; nothing was changed"};
    return named;
}

ImageUpload importImage(std::string_view hostName, std::span<const uint8_t> png,
                        std::span<const uint8_t> rgba, int width, int height) {
    ImageUpload out;
    out.upload = checkImage(hostName, png);
    if (out.upload.dosName.empty()) return out;
    const std::string shown(hostName.substr(0, 80));
    // Returns a copy of out with the reason in it. The file is filled in only after the last
    // refusal, so a refused image carries no bytes.
    auto refuse = [&](const std::string& why) {
        out.upload = {"", shown + " was refused: " + why + "; nothing was changed"};
        return out;
    };
    std::string error;
    // checkImage has already walked these same bytes with success, so chunks is set and is used
    // below without a test.
    const auto chunks = pngChunksOf(png, error);
    // The sign is tested before the casts, and the exact byte count is what lets the loop below
    // read four bytes for each pixel.
    if (width <= 0 || height <= 0 || chunks->width != static_cast<uint32_t>(width) ||
        chunks->height != static_cast<uint32_t>(height) ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return refuse("the browser read it at another size than it says");

    // The pixels as the desktop's reader gives them: premultiplied by the alpha.
    PngPixels image;
    image.width = width;
    image.height = height;
    image.pixelsPerUnitX = chunks->pixelsPerUnitX;
    image.pixelsPerUnitY = chunks->pixelsPerUnitY;
    image.texts = chunks->texts;
    image.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const uint8_t* p = rgba.data() + 4 * i;
        const uint32_t a = p[3];
        // Adding 127 rounds to the nearest: a colour of 150 at alpha 10 is 1627 / 255, which gives
        // 6, where plain division would give 5.
        auto times = [a](uint8_t c) { return (c * a + 127) / 255; };
        image.argb[i] = a << 24 | times(p[0]) << 16 | times(p[1]) << 8 | times(p[2]);
    }
    // nameForImage lets through only a name whose kind is known or one ending in .PIC, and the
    // dereference depends on that.
    const FileKind kind = *fileKindOfName(out.upload.dosName);
    // An export is tried first, so that it comes back as it was; the general import, cropping and
    // with possible warnings, runs only when the image is not recognised as one.
    std::optional<ColorGrid> grid = recogniseExport(image, kind);
    std::vector<std::string> warnings;
    if (!grid) {
        ImportOptions options;
        options.crop = true;
        ImportResult imported = importPngPixels(image, kind, options);
        if (!imported.grid) return refuse(imported.error);
        grid = std::move(imported.grid);
        warnings = std::move(imported.warnings);
    }
    auto file = fileOfGrid(kind, *grid);
    if (!file) return refuse("it does not make a " + std::string(fileKindName(kind)));
    out.file = std::move(*file);
    // The warnings follow the message after a space, with semicolons between them.
    for (std::size_t i = 0; i < warnings.size(); ++i) out.upload.message += (i ? "; " : " ") + warnings[i];
    return out;
}

std::vector<uint8_t> displayWithoutMarks(std::span<const uint8_t> display, std::span<const uint8_t> marks) {
    std::vector<uint8_t> picture(display.begin(), display.end());
    picture.resize(DisplayMemoryBytes, 0);
    std::vector<uint8_t> record(marks.begin(), marks.end());
    // The record is applied only when it has its full size and is recognised; otherwise the copy
    // is returned with the display's own contents.
    if (record.size() == MarksRecordBytes && marksRecordRecognised(record)) {
        std::string problem;
        recoverPicture(picture, record, problem);
    }
    return picture;
}

std::vector<uint8_t> pictureFileOf(std::span<const uint8_t> displayBytes) {
    std::vector<uint8_t> memory(displayBytes.begin(), displayBytes.end());
    // Cut or filled with zeros to the full size, so that a shorter span is not read past its end.
    memory.resize(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    return encodePictureBytes(
        {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red), display.planeBytes(Plane::Green)});
}

std::vector<uint8_t> pictureRgbaOf(std::span<const uint8_t> displayBytes) {
    std::vector<uint8_t> memory(displayBytes.begin(), displayBytes.end());
    memory.resize(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    std::vector<uint8_t> rgba(static_cast<std::size_t>(CanvasWidth) * CanvasHeight * 4);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            const uint32_t p = colorRgb(pixelColor(display, x, y));
            // Rows follow each other without gaps: at a width of 720, pixel (1, 1) is number 721
            // and starts at byte 2884.
            uint8_t* out = rgba.data() + 4 * (static_cast<std::size_t>(y) * CanvasWidth + x);
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = 0xFF;
        }
    return rgba;
}

std::vector<uint8_t> picturePngOf(std::span<const uint8_t> displayBytes) {
    std::string error;
    // The picture goes through its file form, because the exporter takes the grid read from a
    // file. If either step fails the result is empty, and the error text is not passed on.
    const auto grid = gridOfFile(FileKind::Picture, pictureFileOf(displayBytes), error);
    auto png = grid ? exportPng(FileKind::Picture, *grid, {}, error) : std::nullopt;
    return png ? std::move(*png) : std::vector<uint8_t>{};
}

} // namespace miravelt
