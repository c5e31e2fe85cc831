/*
 * Turns block files into headers and pixel colours and back, and decides whether a file is valid.
 * The header functions move the four fields between a BlockFileHeader and the first eight bytes;
 * checkBlockFile builds on them, and blockFileBytes passes its own result through that check
 * before giving it back. blockFilePixel and blockFileBytes find a pixel through the same bitAt, so
 * reading and writing agree on the bit order.
 */
#include "files/block_format.h"

#include "platform/video/display_memory.h"

namespace miravelt {

BlockFileHeader blockFileHeader(int dx, int dy, int words) {
    BlockFileHeader h;
    h.dx = static_cast<int16_t>(dx);
    h.dy = static_cast<int16_t>(dy);
    h.words = static_cast<uint16_t>(words);
    // For dx -20, dy 9 and 2 words this is 10 rows x 2 words x 2 bytes = 40. The largest valid
    // block gives 150 x 18 x 2 = 5400, which fits 16 bits.
    h.planeBytes = static_cast<uint16_t>(h.heightRows() * words * 2);
    return h;
}

void storeBlockFileHeader(const BlockFileHeader& header, std::span<uint8_t, BlockFileHeaderBytes> at) {
    storePlaneWord(&at[0], static_cast<uint16_t>(header.dx));
    storePlaneWord(&at[2], static_cast<uint16_t>(header.dy));
    storePlaneWord(&at[4], header.words);
    storePlaneWord(&at[6], header.planeBytes);
}

BlockFileHeader loadBlockFileHeader(std::span<const uint8_t, BlockFileHeaderBytes> at) {
    BlockFileHeader h;
    h.dx = static_cast<int16_t>(loadPlaneWord(&at[0]));
    h.dy = static_cast<int16_t>(loadPlaneWord(&at[2]));
    h.words = loadPlaneWord(&at[4]);
    h.planeBytes = loadPlaneWord(&at[6]);
    return h;
}

// The order of the tests matters: the size is tested before the header is read, the corners and W
// before they are used in sums, and the full length before the rows are scanned.
BlockFileCheck checkBlockFile(std::span<const uint8_t> file) {
    if (file.size() < BlockFileHeaderBytes) return BlockFileCheck::Short;
    const BlockFileHeader h = loadBlockFileHeader(file.first<BlockFileHeaderBytes>());
    if (h.dx < -BlockFileMaxDx || h.dx > BlockFileMaxDx || h.dy < -BlockFileMaxDy || h.dy > BlockFileMaxDy)
        return BlockFileCheck::BadCorners;
    const int width = h.widthPixels();
    // W may exceed what the width needs but never fall short of it: dx 272 means 273 pixels, which
    // 17 words (272 bits) cannot hold and 18 can.
    if (h.words < 1 || h.words > BlockFileMaxWords || 16 * h.words < width) return BlockFileCheck::BadWords;
    const std::size_t planeBytes = static_cast<std::size_t>(h.heightRows()) * h.words * 2;
    if (h.planeBytes != planeBytes) return BlockFileCheck::BadPlaneBytes;
    if (file.size() < BlockFileHeaderBytes + 3 * planeBytes) return BlockFileCheck::Short;
    // Beyond the right edge: the bits after the width's last pixel in its
    // word, and every word after that one.
    const int lastWord = (width - 1) / 16;
    // For a width of 20, lastWord is 1 and the shift is 4, giving 0x0FFF: the top four bits are
    // pixels and the rest must be 0. For a width of 16 the shift is 16 and the mask 0, as the
    // whole word is used.
    const uint16_t pastEdge = static_cast<uint16_t>(0xFFFFu >> (width - 16 * lastWord));
    const uint8_t* rows = file.data() + BlockFileHeaderBytes;
    // The three plane images follow each other without a gap, so one loop over 3 x H rows covers
    // them all.
    for (int row = 0; row < 3 * h.heightRows(); ++row, rows += 2 * h.words)
        for (int k = lastWord; k < h.words; ++k) {
            const uint16_t outside = k == lastWord ? pastEdge : 0xFFFF;
            if (loadPlaneWord(rows + 2 * k) & outside) return BlockFileCheck::BitsPastEdge;
        }
    return BlockFileCheck::Complete;
}

namespace {

// Where a pixel's bit is: the byte offset of its word in a plane image and its mask.
struct BitAt {
    std::size_t word;
    uint16_t mask;
};
BitAt bitAt(const BlockFileHeader& h, int x, int y) {
    // With 3 words to a row, pixel x 20 of row 2 is in word 2 x 3 + 1 = 7, at byte offset 14, with
    // mask 0x8000 >> 4 = 0x0800.
    return {(static_cast<std::size_t>(y) * h.words + static_cast<std::size_t>(x / 16)) * 2,
            static_cast<uint16_t>(0x8000u >> (x % 16))};
}

} // namespace

uint8_t blockFilePixel(std::span<const uint8_t> file, int x, int y) {
    const BlockFileHeader h = loadBlockFileHeader(file.first<BlockFileHeaderBytes>());
    const BitAt at = bitAt(h, x, y);
    uint8_t color = 0;
    // Plane p supplies bit p of the colour, so a pixel set in the first and third planes gives 1 +
    // 4 = 5.
    for (int p = 0; p < 3; ++p)
        if (loadPlaneWord(&file[BlockFileHeaderBytes + p * std::size_t{h.planeBytes} + at.word]) & at.mask)
            color = static_cast<uint8_t>(color | 1 << p);
    return color;
}

std::optional<std::vector<uint8_t>> blockFileBytes(const BlockFileHeader& header,
                                                   std::span<const uint8_t> colors) {
    const int width = header.widthPixels(), height = header.heightRows();
    if (colors.size() < static_cast<std::size_t>(width) * height) return {};
    std::vector<uint8_t> file(BlockFileHeaderBytes + 3 * std::size_t{header.planeBytes}, 0);
    storeBlockFileHeader(header, std::span(file).first<BlockFileHeaderBytes>());
    if (header.planeBytes != static_cast<std::size_t>(height) * header.words * 2) return {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BitAt at = bitAt(header, x, y);
            const uint8_t color = colors[static_cast<std::size_t>(y) * width + x];
            for (int p = 0; p < 3; ++p) {
                uint8_t* word = &file[BlockFileHeaderBytes + p * std::size_t{header.planeBytes} + at.word];
                // The word is read back and ORed because up to 16 pixels share it. Bits for colour
                // 0 and beyond the right edge keep the zeros the vector was filled with.
                if (color & (1 << p))
                    storePlaneWord(word, static_cast<uint16_t>(loadPlaneWord(word) | at.mask));
            }
        }
    if (checkBlockFile(file) != BlockFileCheck::Complete) return {};
    return file;
}

} // namespace miravelt
