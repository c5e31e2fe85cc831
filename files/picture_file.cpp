#include "files/picture_file.h"

#include "core/context.h"
#include "core/menu_strip.h"

namespace miravelt {

namespace {

// The chunk lies at the start of the BlockBuffer, as the program has no other spare memory.
struct TransferChunk {
    explicit TransferChunk(BlockBufferState& blocks)
        : bytes(blocks.bytes.size() >= TransferChunkBytes
                    ? std::span<uint8_t>(blocks.bytes).first(TransferChunkBytes)
                    : std::span<uint8_t>(own)) {}
    std::array<uint8_t, TransferChunkBytes> own{};
    std::span<uint8_t> bytes;
};

ChunkReader fileReader(DosFiles& files, uint16_t handle, std::span<uint8_t> chunk) {
    return ChunkReader(chunk, [&files, handle](std::span<uint8_t> into) { return files.read(handle, into); });
}

// Stores a checked file into the planes, with the strip out of the way.
PictureCheck applyToScreen(Context& ctx, ChunkReader& in, LoadMode mode) {
    StripAside aside(ctx, StripAside::Then::AsItWas);
    if (mode == LoadMode::Replace) ctx.machine.clearGraphicsPlanes();
    DisplayMemory& display = ctx.display;
    return applyPicture(
        in,
        {display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red), display.planeBytes(Plane::Green)},
        mode);
}

} // namespace

void savePicture(Context& ctx, std::string_view name) {
    DosFiles& files = ctx.machine.files;
    ctx.machine.files.criticalErrorFlag = 0;
    const uint16_t handle = files.create(name);
    if (handle == 0) {
        ctx.machine.files.criticalErrorFlag = 1;
        return;
    }
    TransferChunk chunk(ctx.blockBuffer);
    bool saved = false;
    {
        StripAside aside(ctx, StripAside::Then::AsItWas);
        ChunkWriter out(chunk.bytes, [&](std::span<const uint8_t> bytes) {
            return files.write(handle, bytes) == bytes.size();
        });
        const DisplayMemory& display = ctx.display;
        encodePicture({display.planeBytes(Plane::Blue), display.planeBytes(Plane::Red),
                       display.planeBytes(Plane::Green)},
                      out);
        saved = out.finish();
    }
    // The file takes its name only when it is whole on the disk.
    if (!files.close(handle) || !saved) ctx.machine.files.criticalErrorFlag = 1;
}

FileRead loadPicture(Context& ctx, std::string_view name, LoadMode mode) {
    DosFiles& files = ctx.machine.files;
    const uint16_t handle = files.openRead(name);
    if (handle == 0) return FileRead::NotOpened;
    // The check reads through a chunk of its own, so that a refused file leaves the BlockBuffer too as it
    // was.
    std::array<uint8_t, TransferChunkBytes> checkChunk;
    ChunkReader check = fileReader(files, handle, checkChunk);
    if (checkPicture(check) != PictureCheck::Complete || !files.seek(handle, 0)) {
        files.close(handle);
        return FileRead::Refused;
    }
    TransferChunk chunk(ctx.blockBuffer);
    ChunkReader in = fileReader(files, handle, chunk.bytes);
    const PictureCheck applied = applyToScreen(ctx, in, mode);
    files.close(handle);
    // Only a file changed between the two readings gets here broken.
    return applied == PictureCheck::Complete ? FileRead::Done : FileRead::Refused;
}

PictureCheck loadPictureBytes(Context& ctx, std::span<const uint8_t> file, LoadMode mode) {
    if (const PictureCheck c = checkPictureBytes(file); c != PictureCheck::Complete) return c;
    // Its own chunk: the BlockBuffer stays as it was.
    std::array<uint8_t, TransferChunkBytes> chunk;
    ChunkReader in = memoryReader(file, chunk);
    return applyToScreen(ctx, in, mode);
}

} // namespace miravelt
