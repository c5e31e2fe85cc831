#include "output/printout.h"

#include "core/context.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace miravelt {

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr std::array<uint8_t, 2> Reset = {Esc, 0x40};
constexpr std::array<uint8_t, 3> LineSpacing8 = {Esc, 0x41, 0x08};
constexpr std::array<uint8_t, 2> EndOfBand = {0x0D, 0x0A};
constexpr int WordsShown = CanvasWidth / 16; // 45: word 45 of each row is never shown

bool notAvailable(uint8_t status) { return (status & (PrinterNotAvailable | PrinterOutOfPaper)) != 0; }

bool sendAll(PrinterPort& printer, std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return sendPrinterByte(printer, b); });
}

// A pixel counts as set when it has a bit in at least one plane, so every colour but black prints
// as the same dot.
uint16_t pixelsSet(const DisplayMemory& display, int offset) {
    return static_cast<uint16_t>(display.readWord(Plane::Blue, offset) |
                                 display.readWord(Plane::Red, offset) |
                                 display.readWord(Plane::Green, offset));
}

void uprightImage(const DisplayMemory& display, int band, std::span<uint8_t> columns) {
    for (int r = 0; r < 8; ++r) {
        const int y = 8 * band + r;
        // The last band starts at row 296, so r = 4 would reach row 300. Reading on would print
        // the strip save rows, which follow the picture in the plane window.
        if (y >= CanvasHeight) break;
        const auto dot = static_cast<uint8_t>(0x80 >> r);
        for (int word = 0; word < WordsShown; ++word) {
            const uint16_t set = pixelsSet(display, y * RowBytes + 2 * word);
            if (set == 0) continue;
            // Bit 15 is the leftmost pixel: word 2 holding 4000h sets column 16 * 2 + 1 = 33.
            for (int bit = 0; bit < 16; ++bit)
                if (set & (0x8000 >> bit)) columns[static_cast<std::size_t>(16 * word + bit)] |= dot;
        }
    }
}

void sidewaysImage(const DisplayMemory& display, int band, std::span<uint8_t> columns) {
    // Band k's eight pixels are the high byte of word k / 2 for even k, its low byte for odd k.
    const int word = band / 2;
    // Band 5 covers pixels 40 to 47. They lie in word 2 (pixels 32 to 47), in its low byte, so the
    // shift is 0.
    const int shift = band % 2 == 0 ? 8 : 0;
    std::size_t at = 0;
    for (int y = CanvasHeight - 1; y >= 0; --y)
        for (Plane p : AllPlanes)
            columns[at++] = static_cast<uint8_t>(display.readWord(p, y * RowBytes + 2 * word) >> shift);
}

// Running it twice gives back every byte. Only the canvas bytes are turned over; the strip save
// rows behind them keep their content.
void invertCanvas(DisplayMemory& display) {
    for (Plane p : AllPlanes)
        for (uint8_t& b : display.planeBytes(p).first(CanvasBytes)) b = static_cast<uint8_t>(~b);
}

// The Canvas inverted for as long as this lives, with its mark in the ledger
// from before the first byte changes until the last is back.
class ReversedCanvas {
  public:
    explicit ReversedCanvas(Context& ctx) : display_(ctx.display), mark_(ctx, MarkKind::ReversePrint) {
        invertCanvas(display_);
    }
    ~ReversedCanvas() { invertCanvas(display_); }
    ReversedCanvas(const ReversedCanvas&) = delete;
    ReversedCanvas& operator=(const ReversedCanvas&) = delete;

  private:
    DisplayMemory& display_;
    HeldMark mark_;
};

// The bands, then the closing reset; false as soon as a byte cannot be sent.
bool sendBands(Context& ctx, PrintOrientation orientation) {
    PrinterPort& printer = ctx.machine.printer;
    const int columns = bandColumns(orientation);
    std::vector<uint8_t> band;
    band.reserve(static_cast<std::size_t>(ctx.dump.leftMargin + 4 + columns + 2));
    for (int b = 0; b < bandCount(orientation); ++b) {
        // Drops the last band's bytes but keeps the reserved storage.
        band.assign(ctx.dump.leftMargin, 0x20);
        band.insert(band.end(),
                    {Esc, 0x4C, static_cast<uint8_t>(columns & 0xFF), static_cast<uint8_t>(columns >> 8)});
        const std::size_t image = band.size();
        band.resize(image + static_cast<std::size_t>(columns), 0);
        bandImage(ctx.display, orientation, b, std::span(band).subspan(image));
        band.insert(band.end(), EndOfBand.begin(), EndOfBand.end());
        if (!sendAll(printer, band)) return false;
        // Keys are looked at only between bands, so the printer always gets all the columns it was
        // told to expect. The break still leads to the closing reset.
        if (ctx.machine.keyWaiting()) break;
    }
    return sendAll(printer, Reset);
}

} // namespace

void bandImage(const DisplayMemory& display, PrintOrientation o, int band, std::span<uint8_t> columns) {
    std::fill(columns.begin(), columns.end(), uint8_t{0});
    if (columns.size() < static_cast<std::size_t>(bandColumns(o)) || band < 0 || band >= bandCount(o)) return;
    if (o == PrintOrientation::Upright)
        uprightImage(display, band, columns);
    else
        sidewaysImage(display, band, columns);
}

bool sendPrinterByte(PrinterPort& printer, uint8_t byte) {
    for (;;) {
        const uint8_t status = printer.status();
        // Tested before the busy bit on every turn: the wait has no time limit, and this is what
        // ends it when a busy printer goes off line or runs out of paper.
        if (notAvailable(status)) return false;
        if (status & PrinterBusy) continue;
        printer.print(byte);
        return true;
    }
}

void printPicture(Context& ctx, PrintOrientation orientation) {
    // The strip is shown again before the printout ends, or after it where the printer is not there.
    StripAside strip(ctx);
    PrinterPort& printer = ctx.machine.printer;
    printer.beginPrintout();
    if (notAvailable(printer.status())) {
        printer.endPrintout();
        return;
    }
    {
        GridAside grid(ctx);
        std::optional<ReversedCanvas> reversed;
        if (ctx.dump.video == DumpVideo::Reverse) reversed.emplace(ctx);
        // A printer that fails midway gets no closing reset; everything else is put back all the same.
        if (sendAll(printer, Reset) && sendAll(printer, LineSpacing8)) sendBands(ctx, orientation);
    }
    strip.end();
    printer.endPrintout();
    // The key that stopped the printout is not for the menu.
    ctx.machine.flushKeys();
}

} // namespace miravelt
