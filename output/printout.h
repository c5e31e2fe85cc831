#pragma once
// The picture printed on a dot-matrix printer as double-density bit image.
//
// The printer stream, byte for byte:
//
//   1Bh 40h              ESC @, reset
//   1Bh 41h 08h          ESC A 8, line spacing 8/72 inch
//   for every band:
//     20h ...            the left margin: 0 to 40 spaces
//     1Bh 4Ch n1 n2      ESC L, n1 + 256 n2 columns of bit image follow
//     columns            one byte a column of eight dots, bit 7 the top dot
//     0Dh 0Ah            CR LF
//   1Bh 40h              ESC @ (left out when the printer fails midway)
//
//   Upright   38 bands of 720 columns (D0h 02h). Band b covers picture rows 8b to 8b + 7;
//             column x has bit 7 - r set when pixel (x, 8b + r) is not black. Rows 300 to
//             303 of the last band do not exist: bits 3 to 0 stay 0.
//   Sideways  90 bands of 900 columns (84h 03h). Band k covers pixel columns 8k to 8k + 7;
//             for each row from 299 up to 0, three columns: the blue, the red and the green
//             plane byte holding those eight pixels, as stored (bit 7 is pixel 8k).
//
// Pixels 720 to 735 of a row are never printed.

#include <cstdint>
#include <span>

namespace miravelt {

struct Context;
class DisplayMemory;
class PrinterPort;

enum class PrintOrientation : uint8_t { Upright, Sideways };

inline constexpr int UprightBands = 38;
inline constexpr int UprightColumns = 720;
inline constexpr int SidewaysBands = 90;
inline constexpr int SidewaysColumns = 900;

inline constexpr int bandCount(PrintOrientation o) {
    return o == PrintOrientation::Upright ? UprightBands : SidewaysBands;
}
inline constexpr int bandColumns(PrintOrientation o) {
    return o == PrintOrientation::Upright ? UprightColumns : SidewaysColumns;
}

// The bit-image columns of one band; `columns` holds bandColumns(o) bytes.
void bandImage(const DisplayMemory& display, PrintOrientation o, int band, std::span<uint8_t> columns);

// Waits while the printer is busy and sends the byte; false, with nothing sent,
// when the printer is not available.
bool sendPrinterByte(PrinterPort& printer, uint8_t byte);

// The whole printout with its frame: the strip away, the printer asked, the
// temporary grid out, reverse video, the stream, and everything put back. A
// key stops it after the band being sent; the key is dropped.
void printPicture(Context& ctx, PrintOrientation orientation);

} // namespace miravelt
