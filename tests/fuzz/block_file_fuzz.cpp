// fuzz options: -max_len=17000
//
// The block file reader on any file: readBlockFile, from the file on drive
// C:, takes exactly the files the format check passes into the BlockBuffer,
// with their corners, and leaves the buffer as it was for any other. A block
// it took is then pasted as the File command places it: at the left edge,
// at the right edge and in between at an odd bit, each time every pixel of
// the block and none outside it.

#include "core/block_buffer.h"
#include "core/cursor.h"
#include "display/strip_geometry.h"
#include "files/block_file.h"
#include "files/block_format.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace miravelt;

namespace {

constexpr uint8_t Untouched = 0xA5;
constexpr uint16_t UntouchedWords = 7;

// A picture under the block, so that a pasted pixel shows whether it came from the block.
FUZZ_CHECKER std::vector<uint8_t> startingMemory() {
    std::vector<uint8_t> m(DisplayMemoryBytes, 0);
    for (std::size_t i = 0; i < 3 * PlaneWindowBytes; ++i) m[i] = static_cast<uint8_t>(i * 7 + i / 92);
    return m;
}

// Every pixel of the block from the image in the buffer, every other as it was: pixel by pixel
// in the words the block touches and one either side, byte by byte elsewhere.
FUZZ_CHECKER bool pastedExactly(const Context& ctx, int left, int top, int width, int height,
                                const std::vector<uint8_t>& before) {
    const auto bytes = ctx.display.bytes();
    const std::vector<uint8_t>& buffer = ctx.blockBuffer.bytes;
    const int words = ctx.blockBuffer.rowWords;
    const int firstWord = std::max(0, left - 16) / 16;
    const int lastWord = std::min(CanvasWidth - 1, left + width + 15) / 16;
    const std::size_t from = 2 * static_cast<std::size_t>(firstWord);
    const std::size_t past = 2 * static_cast<std::size_t>(lastWord + 1);
    for (int y = 0; y < CanvasHeight; ++y) {
        const bool inRows = y >= top && y < top + height;
        for (std::size_t p = 0; p < 3; ++p) {
            const std::size_t at = p * PlaneWindowBytes + static_cast<std::size_t>(y) * RowBytes;
            const uint8_t* now = bytes.data() + at;
            const uint8_t* was = before.data() + at;
            if (!inRows) {
                if (std::memcmp(now, was, RowBytes) != 0) return false;
                continue;
            }
            if (std::memcmp(now, was, from) != 0 || std::memcmp(now + past, was + past, RowBytes - past) != 0)
                return false;
            for (int x = 16 * firstWord; x < 16 * (lastWord + 1); ++x) {
                const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
                const std::size_t byte = 2 * static_cast<std::size_t>(x / 16) + (x % 16 < 8 ? 1 : 0);
                bool want = (was[byte] & bit) != 0;
                if (x >= left && x < left + width) {
                    const int i = x - left;
                    const uint8_t* row = buffer.data() + BlockPlaneImageOffset[p] +
                                         2 * static_cast<std::size_t>(words * (y - top));
                    want = (loadPlaneWord(row + 2 * (i / 16)) & (0x8000u >> (i % 16))) != 0;
                }
                if (((now[byte] & bit) != 0) != want) return false;
            }
        }
    }
    return true;
}

// Places the loaded block with its left edge at column left and its top at row top, as the
// File command does with the cursor: the anchor dx to the left of the cursor and dy below it.
void pasteAt(Context& ctx, const BlockFileLoaded& loaded, int left, int top, std::vector<uint8_t>& before) {
    const int cursorX = loaded.dx >= 0 ? left + loaded.dx : left;
    const int cursorY = loaded.dy >= 0 ? top + loaded.dy : top;
    InteractionState& in = ctx.input;
    in.cursor = {static_cast<int16_t>(cursorX), static_cast<int16_t>(cursorY)};
    in.anchor = {static_cast<int16_t>(cursorX - loaded.dx), static_cast<int16_t>(cursorY - loaded.dy)};
    normaliseBlock(ctx);
    FUZZ_CHECK(ctx.blockRect.blockInBounds);
    const auto bytes = ctx.display.bytes();
    std::memcpy(before.data(), bytes.data(), DisplayMemoryBytes);
    FUZZ_CHECK(pasteBlock(ctx));
    FUZZ_CHECK(pastedExactly(ctx, left, top, std::abs(loaded.dx) + 1, std::abs(loaded.dy) + 1, before));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, std::min(size, BlockFileMaxBytes));
    const bool valid = checkBlockFile(file) == BlockFileCheck::Complete;

    static const std::vector<uint8_t> start = startingMemory();
    static std::vector<uint8_t> memory(DisplayMemoryBytes), before(DisplayMemoryBytes);
    std::memcpy(memory.data(), start.data(), DisplayMemoryBytes);
    fuzz::FileContext fresh(memory);
    fresh.putFile("BLOCK.BLK", data, size);
    Context& ctx = fresh.ctx;
    BlockBufferState& blocks = ctx.blockBuffer;
    std::memset(blocks.bytes.data(), Untouched, blocks.bytes.size());
    blocks.rowWords = UntouchedWords;

    const BlockFileLoaded loaded = readBlockFile(ctx, "block.blk");
    FUZZ_CHECK(loaded.result == (valid ? FileRead::Done : FileRead::Refused));
    if (loaded.result != FileRead::Done) {
        FUZZ_CHECK(blocks.rowWords == UntouchedWords);
        FUZZ_CHECK(fuzz::allBytesAre(blocks.bytes, Untouched));
        return 0;
    }
    const BlockFileHeader header = loadBlockFileHeader(file.first<BlockFileHeaderBytes>());
    FUZZ_CHECK(loaded.dx == header.dx && loaded.dy == header.dy && blocks.rowWords == header.words);
    for (std::size_t p = 0; p < 3; ++p) {
        const auto image = std::span(blocks.bytes).subspan(BlockPlaneImageOffset[p], BlockPlaneImageBytes);
        const auto stored = file.subspan(BlockFileHeaderBytes + p * header.planeBytes, header.planeBytes);
        FUZZ_CHECK(std::memcmp(image.data(), stored.data(), stored.size()) == 0);
        FUZZ_CHECK(fuzz::allBytesAre(image.subspan(header.planeBytes), 0));
    }

    const int width = header.widthPixels(), height = header.heightRows();
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    FUZZ_CHECK(rows.last - rows.first + 1 >= height);
    pasteAt(ctx, loaded, 0, rows.first, before);
    pasteAt(ctx, loaded, CanvasWidth - width, rows.last + 1 - height, before);
    pasteAt(ctx, loaded, std::min(16 * 5 + 7, CanvasWidth - width),
            std::min(rows.first + 3, rows.last + 1 - height), before);
    return 0;
}
