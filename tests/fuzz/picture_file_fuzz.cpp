// fuzz options: -max_len=170000
//
// The picture file reader on any file: loadPicture in each of its modes, from
// the file on drive C:, stores exactly what the in-memory decoder makes of a
// whole file (the planes cleared, ORed or XORed with it), and refuses any
// other with the picture and the BlockBuffer as they were; a strip shown
// before it is shown after it.

#include "core/menu_strip.h"
#include "display/strip_geometry.h"
#include "files/picture_file.h"
#include "fuzz_support.h"

#include <array>
#include <cstring>
#include <vector>

using namespace miravelt;

namespace {

constexpr std::array<LoadMode, 3> Modes = {LoadMode::Replace, LoadMode::Overlay, LoadMode::Invert};
constexpr uint8_t Untouched = 0xA5;

// A picture that differs in every plane and row.
FUZZ_CHECKER std::vector<uint8_t> startingMemory() {
    std::vector<uint8_t> m(DisplayMemoryBytes, 0);
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < CanvasBytes; ++i)
            m[p * PlaneWindowBytes + i] = static_cast<uint8_t>(i * (p + 3) + i / 92);
    return m;
}

// The Canvas rows of each plane as the mode makes them of the picture before and the decoded file.
FUZZ_CHECKER bool canvasAsLoaded(const std::vector<uint8_t>& got, const std::vector<uint8_t>& before,
                                 const std::vector<uint8_t>& file, LoadMode mode) {
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < CanvasBytes; ++i) {
            const std::size_t at = p * PlaneWindowBytes + i;
            // Word N, the last of the Canvas, is not in the file: 0 after Replace, else as it was.
            const uint8_t stored = i < 2 * PictureWords ? file[at] : 0;
            const uint8_t want = mode == LoadMode::Replace   ? stored
                                 : mode == LoadMode::Overlay ? static_cast<uint8_t>(before[at] | stored)
                                                             : static_cast<uint8_t>(before[at] ^ stored);
            if (got[at] != want) return false;
        }
    return true;
}

// The text screen and the palette are not the picture file's; only the menu row, which hiding
// the strip blanks, may have changed.
FUZZ_CHECKER bool textAndPaletteAsBefore(const std::vector<uint8_t>& got, const std::vector<uint8_t>& before,
                                         int menuRow) {
    for (int cell = 0; cell < TextCells; ++cell) {
        if (cell >= menuRow && cell < menuRow + TextColumns) continue;
        for (const std::size_t at : {TextCharsOffset + cell, TextAttrsOffset + cell})
            if (got[at] != before[at]) return false;
    }
    return std::memcmp(got.data() + PaletteOffset, before.data() + PaletteOffset, 3) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {

    // What the file holds, by the decoder the command-line tools use.
    static std::vector<uint8_t> decoded(DisplayMemoryBytes);
    DisplayMemory decodedDisplay(decoded);
    const PicturePlanes decodedPlanes = {decodedDisplay.planeBytes(Plane::Blue).first(PicturePlaneBytes),
                                         decodedDisplay.planeBytes(Plane::Red).first(PicturePlaneBytes),
                                         decodedDisplay.planeBytes(Plane::Green).first(PicturePlaneBytes)};
    const bool whole = decodePictureBytes({data, size}, decodedPlanes) == PictureCheck::Complete;

    static const std::vector<uint8_t> before = startingMemory();
    static std::vector<uint8_t> memory(DisplayMemoryBytes), shown(DisplayMemoryBytes);
    std::memcpy(memory.data(), before.data(), DisplayMemoryBytes);
    fuzz::FileContext fresh(memory);
    fresh.putFile("PICTURE.PIC", data, size);
    Context& ctx = fresh.ctx;
    std::vector<uint8_t>& blockBuffer = ctx.blockBuffer.bytes;
    for (std::size_t m = 0; m < Modes.size(); ++m) {
        std::memcpy(memory.data(), before.data(), DisplayMemoryBytes);
        std::memset(blockBuffer.data(), Untouched, blockBuffer.size());
        const bool withStrip = m != 1;
        if (withStrip) saveMenuStrip(ctx);
        std::memcpy(shown.data(), memory.data(), DisplayMemoryBytes);

        const FileRead read = loadPicture(ctx, "picture.pic", Modes[m]);
        FUZZ_CHECK(read == (whole ? FileRead::Done : FileRead::Refused));
        FUZZ_CHECK(stripIsShown(ctx) == withStrip);
        if (read != FileRead::Done) {
            FUZZ_CHECK(memory == shown);
            FUZZ_CHECK(fuzz::allBytesAre(blockBuffer, Untouched));
            if (withStrip) restoreMenuStrip(ctx);
            continue;
        }
        FUZZ_CHECK(textAndPaletteAsBefore(memory, shown, menuRowCell(ctx.strip.stripPosition)));
        if (withStrip) restoreMenuStrip(ctx);
        FUZZ_CHECK(canvasAsLoaded(memory, before, decoded, Modes[m]));
    }
    return 0;
}
