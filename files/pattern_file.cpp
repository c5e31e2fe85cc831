/*
 * Moves the current fill pattern between the paint state and a DOS file, each way in a single
 * transfer. Saving builds all the bytes before the file is created. Loading reads into a fixed
 * local buffer, checks it there, and only then changes the paint state and redraws the paint box.
 */
#include "files/pattern_file.h"

#include "core/context.h"
#include "core/paint_box.h"
#include "files/pattern_format.h"

#include <algorithm>
#include <array>

namespace miravelt {

bool writePatternFile(Context& ctx, std::string_view name) {
    const PaintPatternTile& pattern = ctx.pattern.paintPattern;
    const std::vector<uint8_t> file = patternFileBytes({pattern.width, pattern.height, pattern.cells});
    DosFiles& files = ctx.machine.files;
    const uint16_t handle = files.create(name);
    if (handle == 0) return false;
    // A short write is only noted here: the handle must still be closed, so the close stands first
    // in the return, where && cannot skip it.
    const bool written = files.write(handle, file) == file.size();
    // The file takes its name only when it is whole on the disk.
    return files.close(handle) && written;
}

FileRead readPatternFile(Context& ctx, std::string_view name) {
    DosFiles& files = ctx.machine.files;
    const uint16_t handle = files.openRead(name);
    if (handle == 0) return FileRead::NotOpened;
    std::array<uint8_t, PatternFileMaxBytes> file{};
    const std::size_t size = files.read(handle, file);
    files.close(handle);
    const std::span<const uint8_t> bytes(file.data(), size);
    if (checkPatternFile(bytes) != PatternFileCheck::Complete) return FileRead::Refused;
    PaintPatternState& paint = ctx.pattern;
    const PatternFileView loaded = patternOfFile(bytes);
    // A 2 by 3 pattern fills cells 0 to 5 only; clearing first leaves nothing of a larger former
    // pattern behind them.
    paint.paintPattern.cells.fill(0);
    std::copy(loaded.cells.begin(), loaded.cells.end(), paint.paintPattern.cells.begin());
    paint.paintPattern.width = loaded.columns;
    paint.paintPattern.height = loaded.rows;
    paint.patternCaptured = true;
    paint.backup.exists = false;
    drawPaintBox(ctx);
    return FileRead::Done;
}

} // namespace miravelt
