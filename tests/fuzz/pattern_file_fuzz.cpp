// The pattern file reader on any file: readPatternFile, from the file on
// drive C:, takes exactly the files the format check passes as the paint
// pattern and leaves the pattern (and the mix's backup) as it was for any
// other. A pattern it took fills a framed black box with its cells repeated
// from the seed pixel (where a row of black cells stops the fill, black
// stays), and nothing outside the frame.

#include "display/pixel.h"
#include "draw/fill_area.h"
#include "files/pattern_file.h"
#include "files/pattern_format.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace miravelt;

namespace {

// The box: its frame in colour 7 on a black picture, the seed within it.
constexpr int BoxLeft = 101, BoxTop = 40, BoxRight = 190, BoxBottom = 92;
constexpr int SeedX = 133, SeedY = 61;
constexpr uint8_t FrameColor = 7;

FUZZ_CHECKER std::vector<uint8_t> framedPicture() {
    std::vector<uint8_t> memory(DisplayMemoryBytes, 0);
    DisplayMemory display(memory);
    for (int x = BoxLeft - 1; x <= BoxRight + 1; ++x) {
        setPixel(display, x, BoxTop - 1, FrameColor);
        setPixel(display, x, BoxBottom + 1, FrameColor);
    }
    for (int y = BoxTop; y <= BoxBottom; ++y) {
        setPixel(display, BoxLeft - 1, y, FrameColor);
        setPixel(display, BoxRight + 1, y, FrameColor);
    }
    return memory;
}

int wrapped(int v, int n) { return ((v % n) + n) % n; }

// Inside the frame each pixel its cell's colour, or black that the fill did not reach (only where
// the pattern has black cells: a run it paints black changes nothing and leads it no further);
// the frame and everything outside it as it was.
FUZZ_CHECKER bool filledExactly(DisplayMemory& display, const PaintPatternTile& tile,
                                const std::vector<uint8_t>& memory, const std::vector<uint8_t>& framed) {
    const auto cells = std::span(tile.cells).first(std::size_t{tile.width} * tile.height);
    const bool blackCells = std::ranges::find(cells, 0) != cells.end();
    for (int y = BoxTop; y <= BoxBottom; ++y)
        for (int x = BoxLeft; x <= BoxRight; ++x) {
            const uint8_t cell = tile.cells[static_cast<std::size_t>(
                wrapped(y - SeedY, tile.height) * tile.width + wrapped(x - SeedX, tile.width))];
            const uint8_t got = pixelColor(display, x, y);
            if (got != cell && (got != 0 || !blackCells)) return false;
            setPixel(display, x, y, 0);
        }
    return memory == framed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, std::min(size, PatternFileMaxBytes));
    const bool valid = checkPatternFile(file) == PatternFileCheck::Complete;

    static const std::vector<uint8_t> framed = framedPicture();
    static std::vector<uint8_t> memory(DisplayMemoryBytes);
    std::memcpy(memory.data(), framed.data(), DisplayMemoryBytes);
    fuzz::FileContext fresh(memory);
    fresh.putFile("PATTERN.PAT", data, size);
    Context& ctx = fresh.ctx;
    // A mix is the pattern, a captured one put aside behind it.
    PaintPatternState& paint = ctx.pattern;
    paint.paintPattern = mixPattern(2, 5);
    paint.backup.pattern = mixPattern(3, 6);
    paint.backup.exists = true;
    const PaintPatternState was = paint;

    const FileRead read = readPatternFile(ctx, "pattern.pat");
    FUZZ_CHECK(read == (valid ? FileRead::Done : FileRead::Refused));
    if (read != FileRead::Done) {
        FUZZ_CHECK(paint.paintPattern == was.paintPattern && paint.patternCaptured == was.patternCaptured);
        FUZZ_CHECK(paint.backup.exists && paint.backup.pattern == was.backup.pattern);
        FUZZ_CHECK(memory == framed);
        return 0;
    }
    const PatternFileView stored = patternOfFile(file);
    const PaintPatternTile& tile = paint.paintPattern;
    FUZZ_CHECK(tile.width == stored.columns && tile.height == stored.rows);
    FUZZ_CHECK(std::memcmp(tile.cells.data(), stored.cells.data(), stored.cells.size()) == 0);
    FUZZ_CHECK(fuzz::allBytesAre(std::span(tile.cells).subspan(stored.cells.size()), 0));
    FUZZ_CHECK(paint.patternCaptured && !paint.backup.exists);
    // The strip is hidden: the paint box is in the icon bar picture only.
    FUZZ_CHECK(memory == framed);

    ctx.input.cursor = {SeedX, SeedY};
    ctx.paint.fillMode = FillMode::Replacement;
    fillArea(ctx);
    FUZZ_CHECK(filledExactly(ctx.display, tile, memory, framed));
    return 0;
}
