/*
 * Saves the block buffer as a header followed by three plane images back to back, and loads it
 * again. In memory each plane sits at its own BlockPlaneImageOffset, so both directions go through
 * planeImage. A handle of 0 means the file did not open.
 */
#include "files/block_file.h"

#include "core/context.h"
#include "files/block_format.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace miravelt {

namespace {

// Must hold before planeImage is used, since subspan does not check its range.
bool bufferAllocated(const BlockBufferState& blocks) {
    return blocks.bytes.size() >= 3 * BlockPlaneImageBytes;
}

std::span<uint8_t> planeImage(BlockBufferState& blocks, int plane, std::size_t bytes) {
    return std::span<uint8_t>(blocks.bytes).subspan(BlockPlaneImageOffset[plane], bytes);
}

} // namespace

bool writeBlockFile(Context& ctx, std::string_view name, int dx, int dy) {
    BlockBufferState& blocks = ctx.blockBuffer;
    const int words = blocks.rowWords;
    // Tested before the create, so a block that is refused never touches the disk.
    if (!bufferAllocated(blocks) || std::abs(dx) > BlockFileMaxDx || std::abs(dy) > BlockFileMaxDy ||
        words < 1 || words > BlockFileMaxWords)
        return false;
    const BlockFileHeader header = blockFileHeader(dx, dy, words);
    std::array<uint8_t, BlockFileHeaderBytes> head{};
    storeBlockFileHeader(header, head);

    DosFiles& files = ctx.machine.files;
    const uint16_t handle = files.create(name);
    if (handle == 0) return false;
    // A short count is a failure and stops the remaining planes, but the handle is still closed.
    bool written = files.write(handle, head) == head.size();
    for (int p = 0; p < 3 && written; ++p)
        written = files.write(handle, planeImage(blocks, p, header.planeBytes)) == header.planeBytes;
    // The file takes its name only when it is whole on the disk.
    return files.close(handle) && written;
}

BlockFileLoaded readBlockFile(Context& ctx, std::string_view name) {
    DosFiles& files = ctx.machine.files;
    const uint16_t handle = files.openRead(name);
    if (handle == 0) return {};
    // Every valid file fits in its first BlockFileMaxBytes; what follows is never looked at.
    std::array<uint8_t, BlockFileMaxBytes> file{};
    const std::size_t size = files.read(handle, file);
    files.close(handle);
    // Covers just the bytes read, so a short file is judged by its real length and not by the zero
    // padding.
    const std::span<const uint8_t> bytes(file.data(), size);
    BlockBufferState& blocks = ctx.blockBuffer;
    // Comes before the first change to the buffer, so a refused file leaves the block already held
    // intact.
    if (!bufferAllocated(blocks) || checkBlockFile(bytes) != BlockFileCheck::Complete)
        return {FileRead::Refused, 0, 0};

    const BlockFileHeader header = loadBlockFileHeader(bytes.first<BlockFileHeaderBytes>());
    // Clears all three planes, so a small block keeps nothing of a larger one before it.
    std::fill_n(blocks.bytes.begin(), 3 * BlockPlaneImageBytes, uint8_t{0});
    for (int p = 0; p < 3; ++p) {
        // With 100 bytes a plane, plane 2 starts 200 bytes after the header.
        const auto image =
            bytes.subspan(BlockFileHeaderBytes + p * std::size_t{header.planeBytes}, header.planeBytes);
        std::copy(image.begin(), image.end(), planeImage(blocks, p, header.planeBytes).begin());
    }
    // A later writeBlockFile takes its row width from here; dx and dy go back to the caller
    // instead.
    blocks.rowWords = header.words;
    return {FileRead::Done, header.dx, header.dy};
}

} // namespace miravelt
