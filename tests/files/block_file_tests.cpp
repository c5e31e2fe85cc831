/*
 * Writes captured blocks to files, reads them back and checks that malformed files are turned
 * away. A file is an eight-byte header followed by three plane images of equal size. placeBlock()
 * sets the corners that captureBlock() works from, capturing fills the block buffer, and
 * writeBlockFile() saves that buffer, so the calls must come in this order. Reading replaces the
 * buffer only when the file passes checkBlockFile().
 */
#include "files/block_file.h"

#include "core/cursor.h"

#include "core/block_buffer.h"
#include "display/pixel.h"
#include "files/block_format.h"
#include "support/file_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace miravelt {
namespace {

using test::FileRig;

// The corners may come in any order, so they are normalised before a capture.
void placeBlock(Context& ctx, int anchorX, int anchorY, int cursorX, int cursorY) {
    ctx.input.anchor = {static_cast<int16_t>(anchorX), static_cast<int16_t>(anchorY)};
    ctx.input.cursor = {static_cast<int16_t>(cursorX), static_cast<int16_t>(cursorY)};
    normaliseBlock(ctx);
}

// Four 16-bit values, low byte first: the two corner distances, the words in a row, and the bytes
// in one plane. Negative distances are in two's complement: -273 becomes EF FE.
std::vector<uint8_t> header(int dx, int dy, int w, int p) {
    return {static_cast<uint8_t>(dx),      static_cast<uint8_t>(dx >> 8), static_cast<uint8_t>(dy),
            static_cast<uint8_t>(dy >> 8), static_cast<uint8_t>(w),       static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(p),       static_cast<uint8_t>(p >> 8)};
}

TEST(BlockFile, OnePixelAtTheLastBitOfAWordIsFourteenBytes) {
    FileRig rig;
    setPixel(rig.machine.display, 31, 40, 5); // x 15 mod 16, blue and green
    placeBlock(rig.ctx, 31, 40, 31, 40);
    ASSERT_TRUE(captureBlock(rig.ctx));
    ASSERT_TRUE(writeBlockFile(rig.ctx, "DOT.BLK", 0, 0));
    // One pixel needs one word per row, so W is 1 and P is 2, giving 8 + 3 * 2 bytes. The pixel
    // moves to the left edge of the block, the top bit of its word, stored as 00 80. Colour 5 has
    // bits 0 and 2 set, so the middle plane is empty.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 1, 0, 2, 0, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(rig.fileBytes("DOT.BLK"), expected);
}

TEST(BlockFile, RandomBlocksComeBackWithTheirCornersAndWords) {
    FileRig rig;
    rig.paintNoise(7);
    // The seed is fixed, so each run tests the same thirty blocks.
    std::mt19937 random(5);
    for (int round = 0; round < 30; ++round) {
        // Both signs of dx and dy: the cursor on either side of the anchor.
        const int x0 = static_cast<int>(random() % 440), y0 = static_cast<int>(random() % 110);
        // The limits keep each block inside the drawing area: x goes up to 439 + 272 = 711 and y
        // up to 109 + 149 = 258.
        const int width = 1 + static_cast<int>(random() % 273), height = 1 + static_cast<int>(random() % 150);
        const bool cursorLeft = random() % 2, cursorBelow = random() % 2;
        const int ax = cursorLeft ? x0 + width - 1 : x0, cx = cursorLeft ? x0 : x0 + width - 1;
        const int ay = cursorBelow ? y0 : y0 + height - 1, cy = cursorBelow ? y0 + height - 1 : y0;
        placeBlock(rig.ctx, ax, ay, cx, cy);
        ASSERT_TRUE(captureBlock(rig.ctx));
        const std::vector<uint8_t> image = rig.ctx.blockBuffer.bytes;
        const uint16_t words = rig.ctx.blockBuffer.rowWords;
        // dx is cursor minus anchor but dy is anchor minus cursor, so dy is positive when the
        // cursor is higher.
        ASSERT_TRUE(writeBlockFile(rig.ctx, "ONE.BLK", cx - ax, ay - cy));
        EXPECT_EQ(rig.fileBytes("ONE.BLK").size(), 8 + 3 * std::size_t{2} * words * height);

        // Overwrites the captured bytes, so that what is compared below must come from the file
        // and bytes the reader fails to clear stand out.
        std::fill(rig.ctx.blockBuffer.bytes.begin(), rig.ctx.blockBuffer.bytes.end(), uint8_t{0xEE});
        const BlockFileLoaded loaded = readBlockFile(rig.ctx, "ONE.BLK");
        ASSERT_EQ(loaded.result, FileRead::Done);
        EXPECT_EQ(loaded.dx, cx - ax);
        EXPECT_EQ(loaded.dy, ay - cy);
        EXPECT_EQ(rig.ctx.blockBuffer.rowWords, words);
        // The rows of each plane image as captured, zeros after them.
        for (int p = 0; p < 3; ++p)
            for (std::size_t i = 0; i < BlockPlaneImageBytes; ++i) {
                const std::size_t at = BlockPlaneImageOffset[p] + i;
                ASSERT_EQ(rig.ctx.blockBuffer.bytes[at], i < 2u * words * height ? image[at] : 0)
                    << "round " << round << " plane " << p << " byte " << i;
            }
    }
}

TEST(BlockFile, BrokenFilesAreRefusedAndTheBufferStays) {
    // Three zeroed planes in a row, with one byte changed on request. The index counts across all
    // of them, so with 2 bytes per plane, 4 is the first byte of the third.
    auto image = [](std::size_t planeBytes, std::size_t at = SIZE_MAX, uint8_t value = 0) {
        std::vector<uint8_t> planes(3 * planeBytes, 0);
        if (at != SIZE_MAX) planes[at] = value;
        return planes;
    };
    auto file = [](std::vector<uint8_t> head, const std::vector<uint8_t>& body,
                   const std::vector<uint8_t>& after = {}) {
        head.insert(head.end(), body.begin(), body.end());
        head.insert(head.end(), after.begin(), after.end());
        return head;
    };
    auto cut = [](std::vector<uint8_t> bytes) {
        bytes.pop_back();
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        BlockFileCheck expected;
    };
    // Each refused file breaks one rule and keeps the rest in order. dx 273 means 274 pixels,
    // which need 18 words, so W and P are right and only the corner is wrong. With dx 3 the row
    // has 4 pixels: 0x08 in the low byte is pixel 12, past the edge, while 0xF0 in the high byte
    // is pixels 0 to 3. The largest block is 18 * 2 * 150 = 5400 bytes a plane.
    const Case cases[] = {
        {"shorter than the header", {0, 0, 0, 0, 1, 0, 2}, BlockFileCheck::Short},
        {"images cut short", cut(file(header(0, 0, 1, 2), image(2))), BlockFileCheck::Short},
        {"dx 273", file(header(273, 0, 18, 36), image(36)), BlockFileCheck::BadCorners},
        {"dx -273", file(header(-273, 0, 18, 36), image(36)), BlockFileCheck::BadCorners},
        {"dy 150", file(header(0, 150, 1, 302), image(302)), BlockFileCheck::BadCorners},
        {"dy -150", file(header(0, -150, 1, 302), image(302)), BlockFileCheck::BadCorners},
        {"W 0", file(header(0, 0, 0, 0), {}), BlockFileCheck::BadWords},
        {"W 19", file(header(0, 0, 19, 38), image(38)), BlockFileCheck::BadWords},
        {"W too few for 17 pixels", file(header(16, 0, 1, 2), image(2)), BlockFileCheck::BadWords},
        {"P one less", file(header(0, 1, 1, 3), image(4)), BlockFileCheck::BadPlaneBytes},
        {"P 0", file(header(0, 0, 1, 0), {}), BlockFileCheck::BadPlaneBytes},
        {"bit past the edge in the last word", file(header(3, 0, 1, 2), image(2, 4, 0x08)),
         BlockFileCheck::BitsPastEdge},
        {"bit in a word past the edge", file(header(3, 0, 2, 4), image(4, 10, 0x01)),
         BlockFileCheck::BitsPastEdge},
        {"W one more than needed", file(header(3, 0, 2, 4), image(4, 1, 0xF0)), BlockFileCheck::Complete},
        {"W two more than needed", file(header(0, 0, 3, 6), image(6)), BlockFileCheck::Complete},
        {"bytes after a whole file", file(header(15, 0, 1, 2), image(2), {1, 2, 3}),
         BlockFileCheck::Complete},
        {"widest, highest", file(header(-272, -149, 18, 5400), image(5400)), BlockFileCheck::Complete},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkBlockFile(c.bytes), c.expected) << c.what;
        FileRig rig;
        rig.paintNoise(8);
        placeBlock(rig.ctx, 10, 30, 40, 20);
        // Fills the buffer with a real block first, so that a refused file which changed it would
        // be noticed.
        ASSERT_TRUE(captureBlock(rig.ctx));
        const auto buffer = rig.ctx.blockBuffer.bytes;
        const uint16_t words = rig.ctx.blockBuffer.rowWords;
        rig.putFile("TEST.BLK", c.bytes);
        const BlockFileLoaded loaded = readBlockFile(rig.ctx, "TEST.BLK");
        // A complete file replaces the buffer, so the checks for an unchanged one do not apply.
        if (c.expected == BlockFileCheck::Complete) {
            EXPECT_EQ(loaded.result, FileRead::Done) << c.what;
            continue;
        }
        EXPECT_EQ(loaded.result, FileRead::Refused) << c.what;
        EXPECT_EQ(rig.ctx.blockBuffer.bytes, buffer) << c.what;
        EXPECT_EQ(rig.ctx.blockBuffer.rowWords, words) << c.what;
    }
}

TEST(BlockFile, MissingFileIsNotOpened) {
    FileRig rig;
    // A missing file has its own result, distinct from Refused for one that was read but failed
    // the check.
    EXPECT_EQ(readBlockFile(rig.ctx, "NONE.BLK").result, FileRead::NotOpened);
}

} // namespace
} // namespace miravelt
