#include "hosts/browser/page_files.h"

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

std::string extensionOf(const std::string& dosName) {
    const auto dot = dosName.find('.');
    return dot == std::string::npos ? std::string() : dosName.substr(dot + 1);
}

PicturePlanes planesOf(DisplayMemory& display) {
    return {display.planeBytes(Plane::Blue).first(PicturePlaneBytes),
            display.planeBytes(Plane::Red).first(PicturePlaneBytes),
            display.planeBytes(Plane::Green).first(PicturePlaneBytes)};
}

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
            const std::size_t n = std::min(into.size(), bytes.size() - at);
            std::memcpy(into.data(), bytes.data() + at, n);
            at += n;
            return n;
        },
        buffer);
    return read == FontRead::Loaded ? "" : "a glyph has more than 63 strokes";
}

uint8_t nearestColor(uint8_t r, uint8_t g, uint8_t b) {
    uint8_t best = 0;
    int bestDistance = 1 << 30;
    for (uint8_t c = 0; c < 8; ++c) {
        const uint32_t p = colorRgb(c);
        const int dr = r - static_cast<int>((p >> 16) & 0xFF);
        const int dg = g - static_cast<int>((p >> 8) & 0xFF);
        const int db = b - static_cast<int>(p & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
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

Upload pictureNameForImage(std::string_view hostName) {
    std::string_view base = hostName.substr(0, hostName.rfind('.'));
    const auto dosName =
        dosNameOf(std::string(base.substr(0, std::min<std::size_t>(base.size(), 8))) + ".PIC");
    if (!dosName)
        return {"",
                std::string(hostName.substr(0, 80)) +
                    ": its name does not make a DOS name (up to 8 letters or digits); nothing was changed"};
    return {*dosName, *dosName + " is on drive C:"};
}

std::vector<uint8_t> pictureOfRgba(std::span<const uint8_t> rgba, int width, int height) {
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    if (width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width) * height * 4) {
        for (int y = 0; y < std::min(height, CanvasHeight); ++y)
            for (int x = 0; x < std::min(width, CanvasWidth); ++x) {
                const uint8_t* p = rgba.data() + 4 * (static_cast<std::size_t>(y) * width + x);
                // Laid on black: each channel scaled by the alpha.
                const auto on = [&](uint8_t c) { return static_cast<uint8_t>(c * p[3] / 255); };
                setPixel(display, x, y, nearestColor(on(p[0]), on(p[1]), on(p[2])));
            }
    }
    return encodePictureBytes(
        {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red), display.planeBytes(Plane::Green)});
}

std::vector<uint8_t> displayWithoutMarks(std::span<const uint8_t> display, std::span<const uint8_t> marks) {
    std::vector<uint8_t> picture(display.begin(), display.end());
    picture.resize(DisplayMemoryBytes, 0);
    std::vector<uint8_t> record(marks.begin(), marks.end());
    if (record.size() == MarksRecordBytes && marksRecordRecognised(record)) {
        std::string problem;
        recoverPicture(picture, record, problem);
    }
    return picture;
}

std::vector<uint8_t> pictureFileOf(std::span<const uint8_t> displayBytes) {
    std::vector<uint8_t> memory(displayBytes.begin(), displayBytes.end());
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
            uint8_t* out = rgba.data() + 4 * (static_cast<std::size_t>(y) * CanvasWidth + x);
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = 0xFF;
        }
    return rgba;
}

} // namespace miravelt
