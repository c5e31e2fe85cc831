/*
 * Writes the menu row of the strip: either the label of the icon under the cursor, or the prompt
 * with its marks, the coordinates and the colour. pointInput picks one by cursor zone before it
 * waits. showIconLabel also stores the index it finds in chosenIndex, which Enter then acts on, so
 * writing the label is part of choosing a command.
 */
#include "core/status_row.h"

#include "core/context.h"
#include "core/cursor.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

#include <cstdio>
#include <cstdlib>

namespace miravelt {

namespace {

// Fills four digits from the right, one nibble at a time, so 0x1A2 becomes 01A2; higher bits are
// dropped.
void putHex4(std::string& field, int position, unsigned value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        field[static_cast<std::size_t>(position + i)] = Digits[value & 15];
        value >>= 4;
    }
}

// Decimal with its last digit at lastPosition and the sign at signPosition.
void putSignedDecimal(std::string& field, int signPosition, int lastPosition, int value) {
    if (value < 0) {
        field[static_cast<std::size_t>(signPosition)] = '-';
        value = -value;
    }
    int position = lastPosition;
    // The do loop writes a 0 for zero, and stopping at the sign cell limits the number to the
    // cells between.
    do {
        field[static_cast<std::size_t>(position--)] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && position > signPosition);
}

} // namespace

std::string coordinateField(const Context& ctx) {
    const Point c = ctx.input.cursor;
    if (ctx.system.coordinateMode == CoordinateModeKind::Offset) {
        std::string field = "o:      b:     ";
        const PixelAddress a = pixelAddress(c.x, c.y);
        putHex4(field, 2, static_cast<uint16_t>(a.offset));
        putHex4(field, 10, a.mask());
        return field;
    }
    std::string field = "x:      y:     ";
    const Point o = ctx.system.coordinateOrigin;
    // With origin 100 and sign -1, cursor x 130 gives -30: the minus goes to position 2, the
    // digits to 4 and 5.
    putSignedDecimal(field, 2, 5, (c.x - o.x) * ctx.system.xSign);
    putSignedDecimal(field, 10, 13, (c.y - o.y) * ctx.system.ySign);
    return field;
}

void showIconLabel(Context& ctx) {
    const int row = menuRowCell(ctx.strip.stripPosition);
    ctx.display.fillRun(row, TextColumns, ' ');
    const Point c = ctx.input.cursor;
    if (c.x < 40) {
        ctx.input.chosenIndex = CommandIndex::ColorBox;
        writeTextRecord(ctx, {attr::Normal, "Current color is "}, row);
        writeTextRecord(ctx, ColorNames[ctx.input.currentColor & 7], row + 17);
        return;
    }
    if (c.x < 80) {
        ctx.input.chosenIndex = CommandIndex::PaintBox;
        if (ctx.pattern.patternCaptured) {
            writeTextRecord(ctx, {attr::Normal, "Paint pattern"}, row);
            return;
        }
        const TextRecord& first = ColorNames[ctx.pattern.paintMix[0] & 7];
        const TextRecord& second = ColorNames[ctx.pattern.paintMix[1] & 7];
        writeTextRecord(ctx, {attr::Normal, "Paint mix is "}, row);
        writeTextRecord(ctx, first, row + 13);
        const int afterFirst = row + 13 + static_cast<int>(first.text.size());
        writeTextRecord(ctx, {attr::Normal, " & "}, afterFirst);
        writeTextRecord(ctx, second, afterFirst + 3);
        return;
    }
    if (c.x < 160) {
        const bool lowerRow = c.y >= stripGeometry(ctx.strip.stripPosition).lowerSwatchFirstRow;
        // Four swatches of 20 pixels a row: x from 80 to 159 gives 3 to 6 in the upper row and 7
        // to 10 in the lower.
        ctx.input.chosenIndex = commandIndexOf(c.x / 20 - 1 + (lowerRow ? 4 : 0));
    } else {
        // Icons are 40 pixels wide and continue the numbering: x 160 gives 11, x 719 gives 24.
        ctx.input.chosenIndex = commandIndexOf(c.x / 40 + 7);
    }
    if (isCommand(ctx.input.chosenIndex)) {
        const CommandRecord& command =
            *ctx.commands[static_cast<std::size_t>(commandNumber(ctx.input.chosenIndex))];
        writeTextRecord(ctx, command.label, row + command.labelColumn);
        return;
    }
    const IconLabel& label = StripLabels[static_cast<std::size_t>(indexNumber(ctx.input.chosenIndex) -
                                                                  indexNumber(CommandIndex::Color0))];
    writeTextRecord(ctx, label.record, row + label.column);
}

void showStatusRow(Context& ctx) {
    if (!stripShown(ctx.strip.stripPosition)) return;
    const int row = menuRowCell(ctx.strip.stripPosition);
    const std::string field = coordinateField(ctx);
    // Cut at 56 cells, because the last 24 belong to the coordinates and the colour.
    const std::string_view prompt = ctx.input.pointPrompt.substr(0, 56);
    writeText(ctx, row, attr::Prompt, prompt);
    ctx.display.fillRun(row + static_cast<int>(prompt.size()), 56 - static_cast<int>(prompt.size()), ' ');
    // The marks go over the prompt's area, so they are written after it: Wide in cells 44 to 49,
    // the anchor or pen mark in 50 to 55.
    if (ctx.input.widthInUse && ctx.lines.width != 1)
        writeText(ctx, row + 44, attr::StatusMark, "Wide\xDB\xDB");
    if (ctx.input.anchorMode == AnchorModeKind::AnchorFixed)
        writeText(ctx, row + 50, attr::StatusMark, ctx.lines.penMode ? "Pen\xDB\xDB\xDB" : "Anchor");
    ctx.display.setAttributeLatch(attr::Normal);
    ctx.display.fillRun(row + 56, 24, ' ');
    if (ctx.input.blockOutlineMode) return;
    // The field is 15 characters long and ends at cell 77, just before the two colour cells.
    writeText(ctx, row + 63, attr::Normal, field);
    // pointInput updates this row before the cursor is drawn, so the colour read is the picture's
    // own.
    const uint8_t under = colorUnderCursor(ctx);
    ctx.display.setAttributeLatch(attr::swatch(static_cast<uint8_t>(under & 0xFF)));
    ctx.display.storeChar(row + 78, SolidBlock);
    ctx.display.storeChar(row + 79, SolidBlock);
}

} // namespace miravelt
