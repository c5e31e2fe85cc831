/*
 * Feeds the font reader and encoder from byte vectors in memory and checks the glyph slots they
 * produce. A font file is a row of records, each a stroke count followed by four bytes per stroke;
 * readFontFile pulls them through a callback into equal slots of one buffer, from which
 * glyphStrokeCount and glyphStroke read. Small helpers build the files and the expected slots, and
 * the last test encodes strokes and reads them back.
 */
#include "draw/font_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace miravelt {
namespace {

// A file held in memory, read as DOS reads it: up to the size asked, fewer at the end.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    std::size_t at = 0;
    // The callback holds a pointer to this object, so the MemoryFile must outlive it and stay in
    // place. Each call moves at forward, which lets a test see afterwards how much was consumed;
    // at the end of the bytes it returns 0.
    ReadBytes reader() {
        return [this](std::span<uint8_t> into) {
            const std::size_t n = std::min(into.size(), bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
            at += n;
            return n;
        };
    }
};

// Without stroke bytes, the record is filled to the length its count calls for; given bytes are
// taken as they are, with no check against the count. A count of 0 yields a single byte.
std::vector<uint8_t> record(uint8_t count, std::vector<uint8_t> strokeBytes = {}) {
    std::vector<uint8_t> r{count};
    if (strokeBytes.empty()) strokeBytes.assign(count * StrokeBytes, 0x11);
    r.insert(r.end(), strokeBytes.begin(), strokeBytes.end());
    return r;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> slot(const std::vector<uint8_t>& buffer, int i) {
    const auto from = buffer.begin() + static_cast<std::ptrdiff_t>(i * FontSlotBytes);
    return {from, from + FontSlotBytes};
}

// Pads the record with zeros to a whole slot, since the reader must leave zeros behind the last
// stroke and not remains of earlier contents.
std::vector<uint8_t> slotHolding(std::vector<uint8_t> recordBytes) {
    recordBytes.resize(FontSlotBytes, 0);
    return recordBytes;
}

const std::vector<uint8_t> EmptySlot(FontSlotBytes, 0);

struct FontFileCase {
    const char* what;
    std::vector<uint8_t> file;
    FontRead result;
    // Slots checked (the rest must be empty when the font loaded).
    std::vector<std::pair<int, std::vector<uint8_t>>> slots;
};

TEST(ReadFontFile, RecordsIntoTheirSlots) {
    const auto one = record(1, {1, 2, 0xFE, 10});
    const auto full = record(63);
    // The limit is 63 strokes, a record of 1 + 63 x 4 = 253 bytes. At a count of 64 the reader
    // stops: the slots before it stay loaded, its own slot holds just the count, and the good
    // record after it is not read.
    const FontFileCase cases[] = {
        {"one complete record, every other glyph empty", one, FontRead::Loaded, {{0, slotHolding(one)}}},
        {"an empty file loads an empty font", {}, FontRead::Loaded, {}},
        {"63 strokes fill the slot to byte 252",
         join({one, full}),
         FontRead::Loaded,
         {{0, slotHolding(one)}, {1, slotHolding(full)}}},
        {"a record cut short keeps its count, the missing bytes zero",
         join({one, {3, 7, 7, 7, 7, 7}}),
         FontRead::Loaded,
         {{0, slotHolding(one)}, {1, slotHolding({3, 7, 7, 7, 7, 7})}}},
        {"a file that ends after a count",
         join({one, {2}}),
         FontRead::Loaded,
         {{0, slotHolding(one)}, {1, slotHolding({2})}}},
        {"a count of 0 takes one byte", join({{0}, {0}, one}), FontRead::Loaded, {{2, slotHolding(one)}}},
        {"the third record of 64 strokes",
         join({one, one, record(64), one}),
         FontRead::Incompatible,
         {{0, slotHolding(one)}, {1, slotHolding(one)}, {2, slotHolding({64})}, {3, EmptySlot}}},
        {"a count of 255", {255}, FontRead::Incompatible, {{0, slotHolding({255})}}},
    };
    for (const FontFileCase& c : cases) {
        MemoryFile file{c.file};
        std::vector<uint8_t> buffer(FontBufferBytes, 0xA5); // zeroed before the load
        EXPECT_EQ(readFontFile(file.reader(), std::span<uint8_t, FontBufferBytes>(buffer)), c.result)
            << c.what;
        // Slots not listed must be empty after a successful load; after an incompatible file they
        // are not checked.
        for (int i = 0; i < FontGlyphCount; ++i) {
            const auto listed =
                std::find_if(c.slots.begin(), c.slots.end(), [i](const auto& s) { return s.first == i; });
            if (listed != c.slots.end()) {
                EXPECT_EQ(slot(buffer, i), listed->second) << c.what << ": slot " << i;
            } else if (c.result == FontRead::Loaded) {
                EXPECT_EQ(slot(buffer, i), EmptySlot) << c.what << ": slot " << i;
            }
        }
    }
}

TEST(ReadFontFile, NinetyFourRecordsAndNothingAfterThem) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < FontGlyphCount; ++i) {
        // Counts cycle from 0 to 4 and the stroke bytes carry the glyph number, so a record in the
        // wrong slot is noticed: glyph 7 has two strokes, eight bytes of 7.
        const auto r = record(static_cast<uint8_t>(i % 5), std::vector<uint8_t>(i % 5 * 4, uint8_t(i)));
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    const std::size_t fontBytes = bytes.size();
    bytes.insert(bytes.end(), {64, 1, 2, 3}); // never read: not a 95th record
    MemoryFile file{bytes};
    std::vector<uint8_t> buffer(FontBufferBytes);
    EXPECT_EQ(readFontFile(file.reader(), std::span<uint8_t, FontBufferBytes>(buffer)), FontRead::Loaded);
    // The position shows that the reader asked for nothing beyond the last record; had it read on,
    // the count of 64 would have made the font incompatible.
    EXPECT_EQ(file.at, fontBytes);
    const std::span<const uint8_t, FontBufferBytes> font(buffer);
    for (int i = 0; i < FontGlyphCount; ++i) {
        const char c = static_cast<char>(FirstGlyphChar + i);
        ASSERT_EQ(glyphStrokeCount(font, c), i % 5);
        for (int k = 0; k < i % 5; ++k) {
            const auto v = static_cast<int8_t>(i);
            EXPECT_EQ(glyphStroke(font, c, k), (Stroke{v, v, v, v}));
        }
    }
    EXPECT_EQ(glyphStrokeCount(font, ' '), 0);
}

TEST(EncodeFontFile, RoundTripAndTheStrokeLimit) {
    FontGlyphs glyphs;
    // Negative and extreme coordinates test the signed bytes: -3, -128 and 127 are written as
    // 0xFD, 0x80 and 0x7F.
    glyphs[0] = {{0, 0, 0, 10}, {-3, -128, 127, 5}};
    glyphs['A' - FirstGlyphChar] = GlyphStrokes(63, Stroke{1, 2, 3, 4});
    const auto bytes = encodeFontFile(glyphs);
    // Each of the 94 glyphs takes a count byte, even when empty, and the 2 + 63 strokes take four
    // bytes each: 94 + 260 = 354.
    ASSERT_EQ(bytes.size(), 94u + 4u * 65u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<uint8_t>{2, 0, 0, 0, 10, 0xFD, 0x80, 0x7F, 5}));

    MemoryFile file{bytes};
    std::vector<uint8_t> buffer(FontBufferBytes);
    ASSERT_EQ(readFontFile(file.reader(), std::span<uint8_t, FontBufferBytes>(buffer)), FontRead::Loaded);
    const std::span<const uint8_t, FontBufferBytes> font(buffer);
    // Unset glyphs are compared too, and must come back with no strokes.
    for (int i = 0; i < FontGlyphCount; ++i) {
        const char c = static_cast<char>(FirstGlyphChar + i);
        GlyphStrokes read;
        for (int k = 0; k < glyphStrokeCount(font, c); ++k) read.push_back(glyphStroke(font, c, k));
        EXPECT_EQ(read, glyphs[static_cast<std::size_t>(i)]) << c;
    }

    // A single glyph over the limit makes the whole result empty, so the caller gets no partial
    // file.
    glyphs[5].assign(64, Stroke{});
    EXPECT_TRUE(encodeFontFile(glyphs).empty());
}

} // namespace
} // namespace miravelt
