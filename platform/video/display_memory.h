#pragma once
// The TIPC display memory: three graphics plane windows, the 80 x 25 text
// screen with its attribute latch, and the three palette bytes.
//
// Byte layout of the whole memory (also the display file and the script's dump):
//
//   offset      size     content
//   0           32,768   blue plane window  (segment C000h)
//   32,768      32,768   red plane window   (segment C800h)
//   65,536      32,768   green plane window (segment D000h)
//   98,304      2,000    text characters, row by row (segment DE00h)
//   100,304     2,000    text attributes, one per character cell
//   102,304     3        palette bytes: blue gun, red gun, green gun (DF00h + 10h, 20h, 30h)
//   = 102,307 bytes
//
// In each plane window a row is 92 bytes (46 little-endian words, bit 15 of a
// word the leftmost pixel); 300 rows fill bytes 0 to 27,599 and the 36 rows of
// the strip save area follow from 27,600.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace miravelt {

// One plane word at a byte address: little-endian, bit 15 the leftmost pixel.
// Every routine that works on plane bytes directly reads and writes through these.
inline uint16_t loadPlaneWord(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, 2);
    if constexpr (std::endian::native == std::endian::big)
        value = static_cast<uint16_t>(value << 8 | value >> 8);
    return value;
}
inline void storePlaneWord(uint8_t* at, uint16_t value) {
    if constexpr (std::endian::native == std::endian::big)
        value = static_cast<uint16_t>(value << 8 | value >> 8);
    std::memcpy(at, &value, 2);
}

enum class Plane : uint8_t { Blue = 0, Red = 1, Green = 2 };
inline constexpr Plane AllPlanes[] = {Plane::Blue, Plane::Red, Plane::Green};

enum class PaletteGun : uint8_t { Blue = 0, Red = 1, Green = 2 };

inline constexpr std::size_t PlaneWindowBytes = 32768;
inline constexpr int RowBytes = 92;
inline constexpr int CanvasWidth = 720;
inline constexpr int CanvasHeight = 300;
inline constexpr int CanvasBytes = RowBytes * CanvasHeight; // 27,600
inline constexpr int StripSaveOffset = CanvasBytes;
inline constexpr int StripSaveRows = 36; // the rows a shown strip covers, kept from StripSaveOffset
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 25;
inline constexpr int TextCells = TextColumns * TextRows;

inline constexpr std::size_t TextCharsOffset = 3 * PlaneWindowBytes;
inline constexpr std::size_t TextAttrsOffset = TextCharsOffset + TextCells;
inline constexpr std::size_t PaletteOffset = TextAttrsOffset + TextCells;
inline constexpr std::size_t DisplayMemoryBytes = PaletteOffset + 3; // 102,307

class DisplayMemory {
  public:
    // The bytes must stay valid for the life of this object.
    explicit DisplayMemory(std::span<uint8_t> bytes);

    // Every way to write the planes below counts as a change of the picture,
    // save the two for marks: `pictureChanges` moves on with each call that
    // may write, so that the marks record can tell whether the picture it
    // last kept is still the picture. A span from planeBytes is for the
    // writes of the moment: ask again after a mark comes or goes.
    uint64_t pictureChanges() const { return changes_; }

    // Plane words at a byte offset of one window; a word that would reach past
    // the window is read as 0 and never written.
    uint16_t readWord(Plane plane, int offset) const;
    void writeWord(Plane plane, int offset, uint16_t value);
    void andWord(Plane plane, int offset, uint16_t mask);
    void orWord(Plane plane, int offset, uint16_t mask);
    void xorWord(Plane plane, int offset, uint16_t mask);

    // Direct access to one window's 32,768 bytes for bulk copies and fills.
    std::span<uint8_t> planeBytes(Plane plane);
    std::span<const uint8_t> planeBytes(Plane plane) const;

    // For the temporary marks alone (drawn by XOR and taken away again, or an
    // area put aside and put back while the marks record holds the picture):
    // what goes through these is no change of the picture.
    std::span<uint8_t> markPlaneBytes(Plane plane) { return {window(plane), PlaneWindowBytes}; }
    void xorMarkWord(Plane plane, int offset, uint16_t mask);

    // Text screen: every stored character takes the attribute in the latch.
    void setAttributeLatch(uint8_t attribute) { latch_ = attribute; }
    uint8_t attributeLatch() const { return latch_; }
    void storeChar(int cell, uint8_t character);
    void storeRun(int cell, std::span<const uint8_t> characters);
    void storeText(int cell, const char* text, int length);
    void fillRun(int cell, int count, uint8_t character);
    uint8_t readChar(int cell) const;
    uint8_t readAttribute(int cell) const;
    // Every cell to one character and attribute, the latch untouched.
    void clearText(uint8_t character, uint8_t attribute);

    void writePalette(PaletteGun gun, uint8_t value);
    uint8_t palette(PaletteGun gun) const;

    std::span<const uint8_t> bytes() const { return bytes_; }

  private:
    uint8_t* window(Plane plane) const { return bytes_.data() + PlaneWindowBytes * static_cast<int>(plane); }
    std::span<uint8_t> bytes_;
    uint8_t latch_ = 0x0F;
    uint64_t changes_ = 0;
};

} // namespace miravelt
