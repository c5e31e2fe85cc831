#include "files/block_format.h"

#include "platform/video/display_memory.h"

namespace miravelt {

BlockFileHeader blockFileHeader(int dx, int dy, int words) {
    BlockFileHeader h;
    h.dx = static_cast<int16_t>(dx);
    h.dy = static_cast<int16_t>(dy);
    h.words = static_cast<uint16_t>(words);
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

BlockFileCheck checkBlockFile(std::span<const uint8_t> file) {
    if (file.size() < BlockFileHeaderBytes) return BlockFileCheck::Short;
    const BlockFileHeader h = loadBlockFileHeader(file.first<BlockFileHeaderBytes>());
    if (h.dx < -BlockFileMaxDx || h.dx > BlockFileMaxDx || h.dy < -BlockFileMaxDy || h.dy > BlockFileMaxDy)
        return BlockFileCheck::BadCorners;
    const int width = h.widthPixels();
    if (h.words < 1 || h.words > BlockFileMaxWords || 16 * h.words < width) return BlockFileCheck::BadWords;
    const std::size_t planeBytes = static_cast<std::size_t>(h.heightRows()) * h.words * 2;
    if (h.planeBytes != planeBytes) return BlockFileCheck::BadPlaneBytes;
    if (file.size() < BlockFileHeaderBytes + 3 * planeBytes) return BlockFileCheck::Short;
    // Beyond the right edge: the bits after the width's last pixel in its
    // word, and every word after that one.
    const int lastWord = (width - 1) / 16;
    const uint16_t pastEdge = static_cast<uint16_t>(0xFFFFu >> (width - 16 * lastWord));
    const uint8_t* rows = file.data() + BlockFileHeaderBytes;
    for (int row = 0; row < 3 * h.heightRows(); ++row, rows += 2 * h.words)
        for (int k = lastWord; k < h.words; ++k) {
            const uint16_t outside = k == lastWord ? pastEdge : 0xFFFF;
            if (loadPlaneWord(rows + 2 * k) & outside) return BlockFileCheck::BitsPastEdge;
        }
    return BlockFileCheck::Complete;
}

} // namespace miravelt
