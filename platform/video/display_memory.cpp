/*
 * Reads and writes the planes, text cells and palette inside one borrowed block of bytes. Plane
 * words and text cells are checked against their range on each access, so a bad offset or cell
 * cannot spill into the neighbouring area. Ordinary plane access also moves the count of changes
 * on, which the marks record compares to decide whether its checkpoint still holds; text and
 * palette writes leave it alone.
 */
#include "platform/video/display_memory.h"

#include <algorithm>

namespace miravelt {

namespace {
// The last offset that fits is 32,766, whose word takes bytes 32,766 and 32,767.
bool wordFits(int offset) { return offset >= 0 && offset <= static_cast<int>(PlaneWindowBytes) - 2; }
bool cellFits(int cell) { return cell >= 0 && cell < TextCells; }
} // namespace

// The span must hold at least DisplayMemoryBytes, a precondition of first; bytes beyond that are
// left out.
DisplayMemory::DisplayMemory(std::span<uint8_t> bytes) : bytes_(bytes.first(DisplayMemoryBytes)) {}

uint16_t DisplayMemory::readWord(Plane plane, int offset) const {
    if (!wordFits(offset)) return 0;
    return loadPlaneWord(window(plane) + offset);
}

void DisplayMemory::writeWord(Plane plane, int offset, uint16_t value) {
    // Counted before the range check, so a dropped write counts too: that costs at most a needless
    // checkpoint copy, while a missed change would leave a stale one in use.
    ++changes_;
    if (!wordFits(offset)) return;
    storePlaneWord(window(plane) + offset, value);
}

void DisplayMemory::andWord(Plane plane, int offset, uint16_t mask) {
    writeWord(plane, offset, readWord(plane, offset) & mask);
}
void DisplayMemory::orWord(Plane plane, int offset, uint16_t mask) {
    writeWord(plane, offset, readWord(plane, offset) | mask);
}
void DisplayMemory::xorWord(Plane plane, int offset, uint16_t mask) {
    writeWord(plane, offset, readWord(plane, offset) ^ mask);
}

std::span<uint8_t> DisplayMemory::planeBytes(Plane plane) {
    // Writes through the span cannot be seen here, so handing it out counts as the change.
    ++changes_;
    return {window(plane), PlaneWindowBytes};
}

void DisplayMemory::xorMarkWord(Plane plane, int offset, uint16_t mask) {
    if (!wordFits(offset)) return;
    uint8_t* at = window(plane) + offset;
    storePlaneWord(at, static_cast<uint16_t>(loadPlaneWord(at) ^ mask));
}
std::span<const uint8_t> DisplayMemory::planeBytes(Plane plane) const {
    return {window(plane), PlaneWindowBytes};
}

void DisplayMemory::storeChar(int cell, uint8_t character) {
    if (!cellFits(cell)) return;
    bytes_[TextCharsOffset + cell] = character;
    bytes_[TextAttrsOffset + cell] = latch_;
}

void DisplayMemory::storeRun(int cell, std::span<const uint8_t> characters) {
    // A run carries on into the next row, and whatever falls past cell 1,999 is dropped by
    // storeChar.
    for (uint8_t c : characters) storeChar(cell++, c);
}

void DisplayMemory::storeText(int cell, const char* text, int length) {
    for (int i = 0; i < length; ++i) storeChar(cell + i, static_cast<uint8_t>(text[i]));
}

void DisplayMemory::fillRun(int cell, int count, uint8_t character) {
    for (int i = 0; i < count; ++i) storeChar(cell + i, character);
}

uint8_t DisplayMemory::readChar(int cell) const {
    return cellFits(cell) ? bytes_[TextCharsOffset + cell] : 0x20;
}
uint8_t DisplayMemory::readAttribute(int cell) const {
    return cellFits(cell) ? bytes_[TextAttrsOffset + cell] : 0;
}

void DisplayMemory::clearText(uint8_t character, uint8_t attribute) {
    std::fill_n(bytes_.begin() + TextCharsOffset, TextCells, character);
    std::fill_n(bytes_.begin() + TextAttrsOffset, TextCells, attribute);
}

void DisplayMemory::writePalette(PaletteGun gun, uint8_t value) {
    // The program sets the palette at every start, mostly as it was: a write
    // of the same value would make the display file's page dirty for nothing.
    uint8_t& register_ = bytes_[PaletteOffset + static_cast<int>(gun)];
    if (register_ != value) register_ = value;
}
uint8_t DisplayMemory::palette(PaletteGun gun) const { return bytes_[PaletteOffset + static_cast<int>(gun)]; }

} // namespace miravelt
