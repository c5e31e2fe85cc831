#include "core/menu_strip.h"

#include "core/context.h"
#include "core/icon_artwork.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace miravelt {

namespace {

uint8_t* imagePlane(Context& ctx, int plane) {
    return ctx.strip.iconBarImage.data() + plane * IconBarPlaneBytes;
}

// Eight colour numbers as the bytes of a word, the first in the low byte (one
// load where the machine is little-endian).
uint64_t colorBytes(const uint8_t* colors) {
    uint64_t bytes = 0;
    for (int i = 0; i < 8; ++i) bytes |= uint64_t{colors[i]} << (8 * i);
    return bytes;
}

// Bit `plane` of those eight colour numbers as a plane byte, the first in bit
// 7: the bits, one a byte, times 2^(9k) for k = 0 to 7 land byte i's in bit
// 63 - i, with no two products on one bit.
uint8_t planeBits(uint64_t colorBytes, int plane) {
    return static_cast<uint8_t>((colorBytes >> plane & 0x0101010101010101u) * 0x8040201008040201u >> 56);
}

// A hidden position is numbered 4 above its shown counterpart; reordering the enum would break
// showing and hiding.
StripPositionKind shifted(StripPositionKind p, int by) {
    return static_cast<StripPositionKind>(static_cast<int>(p) + by);
}

// For each command icon, the byte offsets within an image row of the five
// bytes holding its 40 columns (the high byte of a word holds its left half).
constexpr std::array<std::array<uint8_t, 5>, 13> IconHighlightTable = [] {
    std::array<std::array<uint8_t, 5>, 13> table{};
    for (int c = 12; c <= 24; ++c) {
        const int firstColumn = 40 * (c - 7);
        for (int k = 0; k < 5; ++k) {
            const int column = firstColumn + 8 * k;
            const int word = column / 16;
            // A word's high byte is at the odd address. Column 200 is the right half of word 12,
            // so byte 24; column 208 starts word 13, so byte 27.
            table[c - 12][k] = static_cast<uint8_t>(column % 16 == 0 ? 2 * word + 1 : 2 * word);
        }
    }
    return table;
}();
static_assert(IconHighlightTable[0] == std::array<uint8_t, 5>{24, 27, 26, 29, 28},
              "System covers columns 200-239");

} // namespace

bool stripIsShown(const Context& ctx) { return stripShown(ctx.strip.stripPosition); }

void refreshIconBar(Context& ctx) {
    if (!stripIsShown(ctx)) return;
    const int start = stripGeometry(ctx.strip.stripPosition).iconBarFirstRow * RowBytes;
    for (int p = 0; p < 3; ++p)
        std::memcpy(ctx.display.planeBytes(static_cast<Plane>(p)).data() + start, imagePlane(ctx, p),
                    IconBarPlaneBytes);
}

void saveMenuStrip(Context& ctx) {
    const StripPositionKind shown = shifted(ctx.strip.stripPosition, -4);
    const StripGeometry g = stripGeometry(shown);
    for (Plane p : AllPlanes) {
        uint8_t* plane = ctx.display.planeBytes(p).data();
        std::memcpy(plane + StripSaveOffset, plane + g.stripFirstRow * RowBytes, StripBytes);
    }
    // Only once their picture is kept may the strip's rows be drawn over.
    ctx.machine.marks.recordStripShown(g.stripFirstRow);
    for (Plane p : AllPlanes)
        std::memset(ctx.display.planeBytes(p).data() + g.textBandFirstRow * RowBytes, 0, TextBandBytes);
    ctx.strip.stripPosition = shown;
    refreshIconBar(ctx);
}

void restoreMenuStrip(Context& ctx) {
    const StripGeometry g = stripGeometry(ctx.strip.stripPosition);
    ctx.display.fillRun(g.menuRow * TextColumns, TextColumns, ' ');
    for (Plane p : AllPlanes) {
        uint8_t* plane = ctx.display.planeBytes(p).data();
        std::memcpy(plane + g.stripFirstRow * RowBytes, plane + StripSaveOffset, StripBytes);
    }
    ctx.machine.marks.recordStripHidden();
    ctx.strip.stripPosition = shifted(ctx.strip.stripPosition, 4);
}

void showStripIfHidden(Context& ctx) {
    if (!stripIsShown(ctx)) saveMenuStrip(ctx);
}

StripAside::StripAside(Context& ctx, Then then) : ctx_(ctx), showAtEnd_(then == Then::Shown) {
    if (!stripIsShown(ctx_)) return;
    restoreMenuStrip(ctx_);
    showAtEnd_ = true;
}

void StripAside::end() {
    if (!showAtEnd_) return;
    showAtEnd_ = false;
    saveMenuStrip(ctx_);
}

StripShown::StripShown(Context& ctx) : ctx_(ctx), hideAtEnd_(!stripIsShown(ctx)) {
    if (hideAtEnd_) saveMenuStrip(ctx_);
}

StripShown::~StripShown() {
    if (hideAtEnd_) restoreMenuStrip(ctx_);
}

// Pixels outside the picture are ignored. Colour 5 sets the bit in planes 0 and 2 and clears it in
// plane 1; the screen follows at the next refreshIconBar.
void setIconBarPixel(Context& ctx, int x, int row, uint8_t color) {
    if (x < 0 || x >= 736 || row < 0 || row >= IconBarRows) return;
    const PixelAddress a = pixelAddress(x, row);
    const uint16_t mask = a.mask();
    for (int p = 0; p < 3; ++p) {
        uint8_t* word = imagePlane(ctx, p) + a.offset;
        const uint16_t value = loadPlaneWord(word);
        storePlaneWord(word, (color & (1 << p)) ? static_cast<uint16_t>(value | mask)
                                                : static_cast<uint16_t>(value & ~mask));
    }
}

void buildIconBarImage(Context& ctx) {
    ctx.strip.iconBarImage.fill(0);
    const auto& left = leftBarArtwork();
    // Icons, then the commands in the table's order, 40 columns each.
    std::array<const IconArt*, CommandCount + 1> icons{&iconsIconArtwork()};
    for (std::size_t k = 0; k < ctx.commands.size(); ++k) icons[k + 1] = &ctx.commands[k]->icon;
    constexpr int RowWords = RowBytes / 2;
    for (int row = 0; row < IconBarRows; ++row) {
        // The row's colour numbers, then each plane's words of them.
        std::array<uint8_t, 16 * RowWords> colors{};
        const std::string_view leftRow = left[static_cast<std::size_t>(row)];
        for (int x = 0; x < 160 && x < static_cast<int>(leftRow.size()); ++x)
            colors[static_cast<std::size_t>(x)] = static_cast<uint8_t>((leftRow[x] - '0') & 7);
        for (int k = 0; k < static_cast<int>(icons.size()); ++k) {
            const std::string_view iconRow =
                (*icons[static_cast<std::size_t>(k)])[static_cast<std::size_t>(row)];
            for (int x = 0; x < IconWidth && x < static_cast<int>(iconRow.size()); ++x)
                colors[static_cast<std::size_t>(160 + 40 * k + x)] =
                    static_cast<uint8_t>((iconRow[x] - '0') & 7);
        }
        for (int w = 0; w < RowWords; ++w) {
            const uint64_t high = colorBytes(colors.data() + 16 * w);
            const uint64_t low = colorBytes(colors.data() + 16 * w + 8);
            for (int p = 0; p < 3; ++p)
                storePlaneWord(imagePlane(ctx, p) + row * RowBytes + 2 * w,
                               static_cast<uint16_t>(planeBits(high, p) << 8 | planeBits(low, p)));
        }
    }
}

void selectColor(Context& ctx, uint8_t color) {
    ctx.input.currentColor = color;
    for (int row = 1; row <= 20; ++row)
        for (int x = 1; x <= 32; ++x) setIconBarPixel(ctx, x, row, color);
    refreshIconBar(ctx);
}

void toggleCommandIcon(Context& ctx) {
    const CommandIndex c = ctx.input.activeCommand;
    if (!isCommand(c)) return;
    for (int p = 0; p < 3; ++p)
        for (int row = 1; row <= 20; ++row)
            for (uint8_t byte : IconHighlightTable[static_cast<std::size_t>(commandNumber(c))])
                imagePlane(ctx, p)[row * RowBytes + byte] ^= 0xFF;
    refreshIconBar(ctx);
}

void iconsCommand(Context& ctx) {
    if (ctx.grid.temporary.shown || ctx.zoom.active) return;
    StripAside aside(ctx); // shown again at the other edge
    ctx.strip.stripPosition = ctx.strip.stripPosition == StripPositionKind::TopHidden
                                  ? StripPositionKind::BottomHidden
                                  : StripPositionKind::TopHidden;
}

} // namespace miravelt
