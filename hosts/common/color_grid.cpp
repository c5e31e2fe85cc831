/*
 * Converts picture, block and pattern files to a grid of colour numbers and back, and packs grids
 * into a few bits a pixel. Reading checks the file first and gives either a grid or an error text;
 * writing checks the grid's size and colours first and gives nothing if they do not fit. Block
 * files also have corners, which travel with the grid so that writing can use them again. A
 * one-line text can hold the kind, size and corners, and it is read back under the same limits.
 */
#include "hosts/common/color_grid.h"

#include "display/pixel.h"
#include "files/block_format.h"
#include "files/pattern_format.h"
#include "files/picture_format.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace miravelt {

namespace {

// Each text reads on after "not a picture file: ". A value outside the enum falls through to the
// last return.
const char* describe(PictureCheck check) {
    switch (check) {
    case PictureCheck::Complete:
        return "complete";
    case PictureCheck::EndsEarly:
        return "its data ends before the three planes are covered";
    case PictureCheck::EmptyRecord:
        return "a record has the count 0";
    case PictureCheck::RecordTooLong:
        return "a record runs past the end of its plane";
    }
    return "broken";
}

const char* describe(BlockFileCheck check) {
    switch (check) {
    case BlockFileCheck::Complete:
        return "complete";
    case BlockFileCheck::Short:
        return "it ends before its three plane images do";
    case BlockFileCheck::BadCorners:
        return "its corners are more than 272 across or 149 down apart";
    case BlockFileCheck::BadWords:
        return "its words a row do not fit its width";
    case BlockFileCheck::BadPlaneBytes:
        return "its plane image size does not fit its rows and words";
    case BlockFileCheck::BitsPastEdge:
        return "it has pixels beyond its right edge";
    }
    return "broken";
}

const char* describe(PatternFileCheck check) {
    switch (check) {
    case PatternFileCheck::Complete:
        return "complete";
    case PatternFileCheck::Short:
        return "it ends before its cells do";
    case PatternFileCheck::BadSize:
        return "its size is not 1 to 32 columns by 1 to 20 rows";
    case PatternFileCheck::BadColor:
        return "a cell is not a colour from 0 to 7";
    }
    return "broken";
}

// A picture file's three planes, blue, red and green, one after the other.
std::optional<std::vector<uint8_t>> pictureFilePlanes(std::span<const uint8_t> file, std::string& error) {
    // One buffer holds the planes, so plane p's byte at an offset is at PicturePlaneBytes * p +
    // offset. Both picture readers below index it that way.
    std::vector<uint8_t> planes(3 * PicturePlaneBytes);
    const PicturePlanes spans = {std::span(planes).first(PicturePlaneBytes),
                                 std::span(planes).subspan(PicturePlaneBytes, PicturePlaneBytes),
                                 std::span(planes).subspan(2 * PicturePlaneBytes)};
    if (const PictureCheck check = decodePictureBytes(file, spans); check != PictureCheck::Complete) {
        error = std::string("not a picture file: ") + describe(check);
        return {};
    }
    return planes;
}

// The colour number of a pixel is its blue bit, its red bit times 2 and its
// green bit times 4. Eight pixels at a time: a plane byte's bits spread out,
// the leftmost pixel's (bit 7) to the first place, each place `width` bits
// wide, and the three planes' spreads ORed.
template <class Places, int Width> constexpr std::array<Places, 256> spreadTable() {
    // With 8-bit places, 0x81 (the outermost two pixels set) becomes 0x0100000000000001; with
    // 4-bit places it becomes 0x10000001. A spread may be shifted left by up to 2 for its plane
    // and still stay inside its place, so ORing three of them never mixes neighbouring pixels.
    std::array<Places, 256> spread{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b >> (7 - i) & 1) spread[static_cast<std::size_t>(b)] |= Places{1} << (Width * i);
    return spread;
}

std::optional<ColorGrid> pictureGrid(std::span<const uint8_t> file, std::string& error) {
    const auto planes = pictureFilePlanes(file, error);
    if (!planes) return {};
    ColorGrid grid{CanvasWidth, CanvasHeight, {}, {}};
    grid.colors.resize(static_cast<std::size_t>(CanvasWidth) * CanvasHeight);
    // A byte a pixel, in the order of the bytes of a 64-bit word read from the little end.
    static constexpr auto Spread = spreadTable<uint64_t, 8>();
    uint8_t* out = grid.colors.data();
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; x += 8) {
            // For x = 0 this is the byte after the word's address, for x = 8 the address itself.
            // Without the swap, each group of sixteen pixels would have its halves exchanged.
            const int offset =
                pixelAddress(x, y).offset + (x % 16 == 0 ? 1 : 0); // the word's high byte first
            // If the blue and red bytes are 0x80 and the green one 0, the spreads give 1 and 1 <<
            // 1, so the word is 3: the leftmost pixel gets colour 3 and the other seven get 0.
            uint64_t eight = 0;
            for (int p = 0; p < 3; ++p)
                eight |= Spread[(*planes)[PicturePlaneBytes * static_cast<std::size_t>(p) +
                                          static_cast<std::size_t>(offset)]]
                         << p;
            for (int i = 0; i < 8; ++i) *out++ = static_cast<uint8_t>(eight >> (8 * i));
        }
    return grid;
}

std::optional<ColorGrid> blockGrid(std::span<const uint8_t> file, std::string& error) {
    // The check has to come before the header is loaded, because first<>() on a span with fewer
    // bytes is undefined.
    if (const BlockFileCheck check = checkBlockFile(file); check != BlockFileCheck::Complete) {
        error = std::string("not a block file: ") + describe(check);
        return {};
    }
    const BlockFileHeader h = loadBlockFileHeader(file.first<BlockFileHeaderBytes>());
    // The file's own dx, dy and words are kept beside the size, since the size alone loses the
    // signs of the corners and any spare words in a row. fileOfGrid writes them back if they still
    // fit.
    ColorGrid grid{h.widthPixels(), h.heightRows(), {}, BlockCorners{h.dx, h.dy, h.words}};
    grid.colors.reserve(static_cast<std::size_t>(grid.width) * grid.height);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) grid.colors.push_back(blockFilePixel(file, x, y));
    return grid;
}

std::optional<ColorGrid> patternGrid(std::span<const uint8_t> file, std::string& error) {
    if (const PatternFileCheck check = checkPatternFile(file); check != PatternFileCheck::Complete) {
        error = std::string("not a pattern file: ") + describe(check);
        return {};
    }
    const PatternFileView pattern = patternOfFile(file);
    // The cells are copied, so the grid does not depend on the file's bytes afterwards.
    return ColorGrid{pattern.columns, pattern.rows, {pattern.cells.begin(), pattern.cells.end()}, {}};
}

} // namespace

// Only the last extension counts, in either case: "a.pic" is a picture, "a.pic.bak" is nothing. A
// name that is just ".pic" has no extension for std::filesystem and gives nothing too.
std::optional<FileKind> fileKindOfName(const std::filesystem::path& name) {
    std::string extension = name.extension().string();
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (extension == ".PIC") return FileKind::Picture;
    if (extension == ".BLK") return FileKind::Block;
    if (extension == ".PAT") return FileKind::Pattern;
    return {};
}

const char* fileKindName(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return "picture file";
    case FileKind::Block:
        return "block file";
    case FileKind::Pattern:
        return "pattern file";
    }
    return "file";
}

GridLimits gridLimits(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return {CanvasWidth, CanvasHeight, true};
    case FileKind::Block:
        // Corners n apart take in n + 1 pixels, so a distance of 272 means 273 columns.
        return {BlockFileMaxDx + 1, BlockFileMaxDy + 1, false};
    case FileKind::Pattern:
        return {PatternFileMaxColumns, PatternFileMaxRows, false};
    }
    return {};
}

std::size_t largestFileBytes(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return PictureFileMaxBytes;
    case FileKind::Block:
        return BlockFileMaxBytes;
    case FileKind::Pattern:
        return PatternFileMaxBytes;
    }
    return 0;
}

std::optional<ColorGrid> gridOfFile(FileKind kind, std::span<const uint8_t> file, std::string& error) {
    switch (kind) {
    case FileKind::Picture:
        return pictureGrid(file, error);
    case FileKind::Block:
        return blockGrid(file, error);
    case FileKind::Pattern:
        return patternGrid(file, error);
    }
    // Reached only by a value outside the enum; error is then left as it was.
    return {};
}

PackedGrid packedGridOf(const ColorGrid& grid) {
    PackedGrid packed;
    packed.width = grid.width;
    packed.height = grid.height;
    packed.corners = grid.corners;
    // rowBytes() takes no arguments and goes by the fields, so the width is set before it is
    // asked.
    const std::size_t rowBytes = packed.rowBytes();
    packed.rows.resize(rowBytes * static_cast<std::size_t>(grid.height));
    for (int y = 0; y < grid.height; ++y) {
        const uint8_t* colors = grid.colors.data() + static_cast<std::size_t>(y) * grid.width;
        uint8_t* out = packed.rows.data() + rowBytes * static_cast<std::size_t>(y);
        int x = 0;
        // The left pixel goes into the high half of the byte. Colours must be below 16, or the
        // right one would spill into its neighbour.
        for (; x + 1 < grid.width; x += 2) *out++ = static_cast<uint8_t>(colors[x] << 4 | colors[x + 1]);
        // An odd width leaves one pixel over: five pixels take three bytes, the last with its low
        // half 0.
        if (x < grid.width) *out = static_cast<uint8_t>(colors[x] << 4);
    }
    return packed;
}

// Picks the fewest bits a pixel that the picture needs. A plane that is the same all over moves
// into the colour table, and the indices are built from the remaining planes only.
std::optional<PackedGrid> packedPictureOf(std::span<const uint8_t> file, std::string& error) {
    const auto planes = pictureFilePlanes(file, error);
    if (!planes) return {};
    auto planeByte = [&](int p, std::size_t offset) {
        return (*planes)[PicturePlaneBytes * static_cast<std::size_t>(p) + offset];
    };
    // The planes that differ somewhere on the Canvas; the others are all 0 or all 1.
    std::array<int, 3> varying{};
    int varyingCount = 0, constantColor = 0;
    for (int p = 0; p < 3; ++p) {
        const uint8_t first = planeByte(p, 0);
        // A plane counts as constant only if it is all 0 or all 1 bits. A repeated 0x55 is the
        // same in each byte but still differs from pixel to pixel.
        bool same = first == 0 || first == 0xFF;
        for (int y = 0; y < CanvasHeight && same; ++y)
            for (int i = 0; i < CanvasWidth / 8 && same; ++i)
                same = planeByte(p, static_cast<std::size_t>(RowBytes * y + i)) == first;
        if (same)
            constantColor |= (first & 1) << p;
        else
            varying[static_cast<std::size_t>(varyingCount++)] = p;
    }
    // Three varying planes need three bits an index, which are stored in four; one varying plane
    // or none takes one bit.
    PackedGrid packed{
        CanvasWidth, CanvasHeight, static_cast<uint8_t>(varyingCount == 3 ? 4 : varyingCount == 2 ? 2 : 1),
        {},          {},           {}};
    // Index bit j is varying plane j's bit.
    for (int index = 0; index < (1 << varyingCount); ++index) {
        // If red is set everywhere while blue and green vary, constantColor is 2 and the varying
        // planes are 0 and 2, so indices 0 to 3 stand for colours 2, 3, 6 and 7. With no varying
        // plane the table has one entry.
        int color = constantColor;
        for (int j = 0; j < varyingCount; ++j)
            color |= (index >> j & 1) << varying[static_cast<std::size_t>(j)];
        packed.colors.push_back(static_cast<uint8_t>(color));
    }
    const std::size_t rowBytes = packed.rowBytes();
    packed.rows.resize(rowBytes * CanvasHeight);
    if (varyingCount == 0) return packed; // one colour: every index 0
    // Four bits a pixel, pixel i of eight in bits 4i to 4i + 3.
    static constexpr auto Spread = spreadTable<uint32_t, 4>();
    for (int y = 0; y < CanvasHeight; ++y) {
        uint8_t* out = packed.rows.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < CanvasWidth; x += 8) {
            // A word's high byte holds its left eight pixels.
            const auto offset = static_cast<std::size_t>(pixelAddress(x, y).offset + (x % 16 == 0 ? 1 : 0));
            // A plane byte already has one bit a pixel with the leftmost in bit 7, so it serves as
            // the packed byte unchanged.
            if (varyingCount == 1) {
                *out++ = planeByte(varying[0], offset);
                continue;
            }
            uint32_t eight = 0;
            for (int j = 0; j < varyingCount; ++j)
                eight |= Spread[planeByte(varying[static_cast<std::size_t>(j)], offset)] << j;
            // Their indices one after the other, the left pixel high.
            if (varyingCount == 3) {
                // The spread has the left pixel lowest, so each pair is turned round: indices 5
                // and 3 lie in it as 0x35 and go out as 0x53.
                for (int i = 0; i < 8; i += 2)
                    *out++ =
                        static_cast<uint8_t>((eight >> (4 * i) & 0xF) << 4 | (eight >> (4 * i + 4) & 0xF));
                continue;
            }
            uint32_t bits = 0;
            // The leftmost index is pushed in first and ends in the top two bits of sixteen. If it
            // is 3 and the rest are 0, bits is 0xC000 and the bytes written are 0xC0 and 0x00.
            for (int i = 0; i < 8; ++i) bits = bits << 2 | (eight >> (4 * i) & 0x3);
            *out++ = static_cast<uint8_t>(bits >> 8);
            *out++ = static_cast<uint8_t>(bits);
        }
    }
    return packed;
}

// A grid 17 wide and 10 high gets dx 16, dy -9 and 2 words, the width rounded up to whole 16-pixel
// words.
BlockCorners defaultCorners(int width, int height) { return {width - 1, -(height - 1), (width + 15) / 16}; }

// Either sign of dx and dy will do, as only the distances are compared. Rows may have more words
// than the width needs but not fewer: 1 word holds 16 pixels and fails for a width of 17.
bool cornersFit(const BlockCorners& c, int width, int height) {
    return std::abs(c.dx) + 1 == width && std::abs(c.dy) + 1 == height && std::abs(c.dx) <= BlockFileMaxDx &&
           std::abs(c.dy) <= BlockFileMaxDy && c.words >= 1 && c.words <= BlockFileMaxWords &&
           16 * c.words >= width;
}

std::optional<std::vector<uint8_t>> fileOfGrid(FileKind kind, const ColorGrid& grid) {
    const GridLimits limits = gridLimits(kind);
    // The count of colours must match the size exactly, since the code below reads a colour for
    // each x and y of the grid.
    if (grid.width < 1 || grid.height < 1 || grid.width > limits.width || grid.height > limits.height ||
        (limits.fixed && (grid.width != limits.width || grid.height != limits.height)) ||
        grid.colors.size() != static_cast<std::size_t>(grid.width) * grid.height)
        return {};
    for (uint8_t c : grid.colors)
        if (c > 7) return {};
    switch (kind) {
    case FileKind::Picture: {
        // The pixels are drawn into a zeroed display memory and the file is encoded from its
        // planes, so setPixel decides the bit and byte order. The planes go in the order blue,
        // red, green, as pictureFilePlanes reads them.
        std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
        DisplayMemory display(memory);
        for (int y = 0; y < grid.height; ++y)
            for (int x = 0; x < grid.width; ++x) setPixel(display, x, y, grid.at(x, y));
        return encodePictureBytes({display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red),
                                   display.planeBytes(Plane::Green)});
    }
    case FileKind::Block: {
        // Corners left from another size are dropped: dx 9 means 10 columns, so a grid 12 wide
        // gets the default dx of 11 instead.
        const BlockCorners c = grid.corners && cornersFit(*grid.corners, grid.width, grid.height)
                                   ? *grid.corners
                                   : defaultCorners(grid.width, grid.height);
        return blockFileBytes(blockFileHeader(c.dx, c.dy, c.words), grid.colors);
    }
    case FileKind::Pattern:
        return patternFileBytes(
            {static_cast<uint16_t>(grid.width), static_cast<uint16_t>(grid.height), grid.colors});
    }
    return {};
}

namespace {

// gridOfText looks for these same words, each with a space after it, so a change here needs the
// same change there.
const char* kindWord(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return "picture";
    case FileKind::Block:
        return "block";
    case FileKind::Pattern:
        return "pattern";
    }
    return "";
}

// Reads "WORD NUMBER" fields off the front of a text.
struct TextFields {
    std::string_view text;
    // Nothing is consumed unless the whole word matches, so a caller can try one word after
    // another at the same place.
    bool word(std::string_view w) {
        if (text.substr(0, w.size()) != w) return false;
        text.remove_prefix(w.size());
        return true;
    }
    bool number(int& value) {
        // from_chars takes a minus sign, which dy often needs, but no plus and no leading space. A
        // number too large for an int sets ec and counts as no number.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end == text.data()) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return true;
    }
};

} // namespace

// A block of 17 by 10 without fitting corners gives "block 17 x 10 dx 16 dy -9 words 2". The other
// kinds stop after the height.
std::string gridText(FileKind kind, int width, int height, const std::optional<BlockCorners>& corners) {
    std::string text =
        std::string(kindWord(kind)) + " " + std::to_string(width) + " x " + std::to_string(height);
    if (kind == FileKind::Block) {
        const BlockCorners c =
            corners && cornersFit(*corners, width, height) ? *corners : defaultCorners(width, height);
        text += " dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy) + " words " +
                std::to_string(c.words);
    }
    return text;
}

// Accepts the form gridText writes, with exactly its spacing, and gives nothing for any departure
// from it.
std::optional<GridText> gridOfText(std::string_view text) {
    TextFields f{text};
    GridText g;
    if (f.word("picture "))
        g.kind = FileKind::Picture;
    else if (f.word("block "))
        g.kind = FileKind::Block;
    else if (f.word("pattern "))
        g.kind = FileKind::Pattern;
    else
        return {};
    if (!f.number(g.width) || !f.word(" x ") || !f.number(g.height)) return {};
    if (g.kind == FileKind::Block) {
        BlockCorners c;
        // The size has been read by now, so the corners can be held against it. Unlike gridText,
        // which falls back to default corners, a misfit here rejects the whole text.
        if (!f.word(" dx ") || !f.number(c.dx) || !f.word(" dy ") || !f.number(c.dy) || !f.word(" words ") ||
            !f.number(c.words) || !cornersFit(c, g.width, g.height))
            return {};
        g.corners = c;
    }
    const GridLimits limits = gridLimits(g.kind);
    // Text left over after the last field is refused, and so is a picture of any size but the
    // Canvas's.
    if (!f.text.empty() || g.width < 1 || g.height < 1 || g.width > limits.width ||
        g.height > limits.height || (limits.fixed && (g.width != limits.width || g.height != limits.height)))
        return {};
    return g;
}

} // namespace miravelt
