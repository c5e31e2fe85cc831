/*
 * Checks the packed picture format on plain byte vectors, without files or a machine. Each plane
 * is a series of records: a count and one word to repeat, or a count with the top bit set and that
 * many literal words. The records of a plane must add up to exactly N words. Encoded streams are
 * compared with hand-made ones, random pictures go there and back through a ChunkReader that gets
 * a few bytes at a time, and broken streams must be found before a plane is changed.
 */
#include "files/picture_format.h"

#include <gtest/gtest.h>

#include <random>

namespace miravelt {
namespace {

// A file carries words 0 to N - 1 of a plane. Word N exists in memory and can influence the
// encoder, but it is not written.
constexpr int N = PictureWords;

struct Planes {
    std::array<std::vector<uint8_t>, 3> bytes{std::vector<uint8_t>(PicturePlaneBytes),
                                              std::vector<uint8_t>(PicturePlaneBytes),
                                              std::vector<uint8_t>(PicturePlaneBytes)};
    // Words are stored low byte first, whatever the byte order of the host.
    void setWord(int plane, int k, uint16_t w) {
        bytes[plane][2 * k] = static_cast<uint8_t>(w);
        bytes[plane][2 * k + 1] = static_cast<uint8_t>(w >> 8);
    }
    uint16_t word(int plane, int k) const {
        return static_cast<uint16_t>(bytes[plane][2 * k] | (bytes[plane][2 * k + 1] << 8));
    }
    ConstPicturePlanes stored() const { return {bytes[0], bytes[1], bytes[2]}; }
    // Refers to the vectors of this object, so what a load stores can be read back with word().
    PicturePlanes target() { return {bytes[0], bytes[1], bytes[2]}; }
};

std::vector<uint8_t> words(std::initializer_list<uint16_t> list) {
    std::vector<uint8_t> out;
    for (uint16_t w : list) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// One repeat record, N times the word 0: four bytes for a plane.
const std::vector<uint8_t> BlankStream = words({N, 0});

TEST(PictureFormat, BlankPictureIsTwelveBytes) {
    const Planes blank;
    EXPECT_EQ(encodePictureBytes(blank.stored()), BlankStream + BlankStream + BlankStream);
}

TEST(PictureFormat, PlaneWithoutEqualNeighboursIsOneLiteralRecord) {
    Planes p;
    // The values run from 1 to N + 1, so no two neighbours are equal and no repeat can start, not
    // even at the last stored word.
    for (int k = 0; k <= N; ++k) p.setWord(1, k, static_cast<uint16_t>(k + 1)); // word N differs too
    // The count N is 35E7h; with the top bit for a literal it becomes B5E7h.
    std::vector<uint8_t> red = words({0xB5E7});
    for (int k = 0; k < N; ++k) red = red + words({static_cast<uint16_t>(k + 1)});
    EXPECT_EQ(encodePictureBytes(p.stored()), BlankStream + red + BlankStream);
}

TEST(PictureFormat, PlaneEndsWithLiteralThenRepeatOfOneWhenLastWordEqualsTheUnstoredOne) {
    Planes p;
    p.setWord(0, N - 2, 0x1234); // words N - 2 and N - 1 differ; N - 1 equals word N (both 0)
    p.setWord(2, N - 3, 7);      // the same with a literal of two words
    p.setWord(2, N - 2, 8);
    p.setWord(2, N - 1, 9);
    p.setWord(2, N, 9);
    // The encoder compares word N - 1 with word N, so an equal pair ends the literal and starts a
    // repeat, of which only one word is stored. The counts still fill the plane: (N - 2) + 1 + 1 =
    // N, and (N - 3) + 2 + 1 = N.
    const auto expected =
        words({N - 2, 0, 0x8001, 0x1234, 1, 0}) + BlankStream + words({N - 3, 0, 0x8002, 7, 8, 1, 9});
    EXPECT_EQ(encodePictureBytes(p.stored()), expected);
}

TEST(PictureFormat, RepeatStopsAtTheLastStoredWord) {
    Planes p;
    // Six equal words in memory, N - 5 to N, but the record may count only the five that are
    // stored.
    for (int k = N - 5; k <= N; ++k) p.setWord(0, k, 0xFFFF);
    EXPECT_EQ(encodePictureBytes(p.stored()), words({N - 5, 0, 5, 0xFFFF}) + BlankStream + BlankStream);
}

// A fill that hands out the file a few bytes at a time, so words and records straddle chunk refills.
ChunkReader trickleReader(const std::vector<uint8_t>& file, std::span<uint8_t> chunk, unsigned seed) {
    // The lambda holds the file by reference, so the file must outlive the reader. The position
    // and the random state are its own and move on with each call, which is why it is mutable.
    return ChunkReader(
        chunk, [&file, at = std::size_t{0}, random = std::mt19937(seed)](std::span<uint8_t> into) mutable {
            // Hands out 1 to 7 bytes, but never more than fit or are left; at the end of the file
            // this becomes 0.
            const std::size_t n = std::min({into.size(), file.size() - at, std::size_t{1 + random() % 7}});
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into.begin());
            at += n;
            return n;
        });
}

TEST(PictureFormat, RandomPicturesComeBackWordForWord) {
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        Planes p;
        // Noise with runs of every length, and runs reaching the plane's end.
        for (int plane = 0; plane < 3; ++plane)
            for (int k = 0; k <= N;) {
                // Odd rounds use runs of 1 to 3 words, which give many short records; even rounds
                // go up to 40.
                const int run = 1 + static_cast<int>(random() % (round % 2 ? 3 : 40));
                const uint16_t w = static_cast<uint16_t>(random() % 3 == 0 ? 0 : random());
                for (int i = 0; i < run && k <= N; ++i, ++k) p.setWord(plane, k, w);
            }
        const std::vector<uint8_t> file = encodePictureBytes(p.stored());
        ASSERT_LE(file.size(), PictureFileMaxBytes);

        Planes back;
        std::array<uint8_t, 5> chunk{}; // small and odd: every kind of refill
        ChunkReader in = trickleReader(file, chunk, static_cast<unsigned>(round));
        ASSERT_EQ(applyPicture(in, back.target(), LoadMode::Replace), PictureCheck::Complete);
        for (int plane = 0; plane < 3; ++plane)
            for (int k = 0; k < N; ++k) ASSERT_EQ(back.word(plane, k), p.word(plane, k)) << plane << " " << k;
        // Word N was filled with noise in p but is not in the file, so it has to be 0 here.
        for (int plane = 0; plane < 3; ++plane) EXPECT_EQ(back.word(plane, N), 0);
    }
}

TEST(PictureFormat, OverlayOrsAndInvertXors) {
    Planes file;
    file.setWord(0, 100, 0x8000); // blue where the screen is red
    file.setWord(1, 200, 0x0F0F);
    const auto bytes = encodePictureBytes(file.stored());
    auto load = [&](Planes& screen, LoadMode mode) {
        std::array<uint8_t, TransferChunkBytes> chunk{};
        ChunkReader in = trickleReader(bytes, chunk, 1);
        return applyPicture(in, screen.target(), mode);
    };
    Planes screen;
    screen.setWord(1, 100, 0x8000);
    screen.setWord(1, 200, 0x00FF);
    ASSERT_EQ(load(screen, LoadMode::Overlay), PictureCheck::Complete);
    EXPECT_EQ(screen.word(0, 100), 0x8000); // magenta: blue and red
    EXPECT_EQ(screen.word(1, 100), 0x8000);
    // 0F0Fh | 00FFh = 0FFFh.
    EXPECT_EQ(screen.word(1, 200), 0x0FFF);
    ASSERT_EQ(load(screen, LoadMode::Invert), PictureCheck::Complete);
    EXPECT_EQ(screen.word(0, 100), 0);
    // Invert works on the result of the overlay: 0FFFh ^ 0F0Fh = 00F0h. The blue word above goes
    // 8000h ^ 8000h = 0.
    EXPECT_EQ(screen.word(1, 200), 0x00F0);
}

TEST(PictureFormat, BrokenFilesAreFoundBeforeAnythingIsStored) {
    const auto blank = BlankStream;
    // Equal words in a literal record are valid for the reader, though the encoder would write
    // them as a repeat.
    std::vector<uint8_t> literalPicture = words({0xB5E7});
    for (int k = 0; k < N; ++k) literalPicture = literalPicture + words({0xAAAA});
    literalPicture = literalPicture + blank + blank;
    // The two blank planes take 8 bytes, so cutting 9 also splits the last word of the literal.
    const auto cutShort = std::vector<uint8_t>(literalPicture.begin(), literalPicture.end() - 9);

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        PictureCheck expected;
    };
    // The count is checked against what is left of the plane, not only against N: 10 + (N - 9) is
    // one word too many, as is (N - 1) + 2. After the third plane reading stops, so the count 0
    // that follows a whole file does no harm.
    const Case cases[] = {
        {"empty file", {}, PictureCheck::EndsEarly},
        {"two planes only", blank + blank, PictureCheck::EndsEarly},
        {"half a record count", blank + blank + std::vector<uint8_t>{0xE7}, PictureCheck::EndsEarly},
        {"repeat without its word", blank + blank + words({N}), PictureCheck::EndsEarly},
        {"literal cut short", words({0x8003, 1, 2}), PictureCheck::EndsEarly},
        {"truncated valid file", cutShort, PictureCheck::EndsEarly},
        {"repeat count 0", words({0, 5}), PictureCheck::EmptyRecord},
        {"literal count 0 (8000h)", blank + words({0x8000}), PictureCheck::EmptyRecord},
        {"repeat past the plane", words({N + 1, 0}), PictureCheck::RecordTooLong},
        {"literal past the plane", words({N - 1, 0, 0x8002, 1, 2}) + blank + blank,
         PictureCheck::RecordTooLong},
        {"repeat past what is left", blank + words({10, 0, N - 9, 0}) + blank, PictureCheck::RecordTooLong},
        {"whole file", literalPicture, PictureCheck::Complete},
        {"bytes after a whole file", blank + blank + blank + words({0, 0, 0xFFFF}), PictureCheck::Complete},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 7> chunk{};
        ChunkReader in = trickleReader(c.file, chunk, 3);
        EXPECT_EQ(checkPicture(in), c.expected) << c.what;

        Planes screen;
        screen.setWord(2, 5, 0x5A5A);
        const Planes before = screen;
        EXPECT_EQ(decodePictureBytes(c.file, screen.target()), c.expected) << c.what;
        // A complete file does change the screen; only refused ones must leave all three planes as
        // they were, even when the fault lies in the last plane.
        if (c.expected != PictureCheck::Complete) {
            EXPECT_EQ(screen.bytes, before.bytes) << c.what;
        }
    }
}

TEST(PictureFormat, WriterStopsAtTheFirstFailedHandOver) {
    Planes p;
    // Neighbours differ by 7, so the first plane becomes one long literal that fills more than one
    // chunk.
    for (int k = 0; k <= N; ++k) p.setWord(0, k, static_cast<uint16_t>(k * 7 + 1));
    std::array<uint8_t, TransferChunkBytes> chunk{};
    int handOvers = 0;
    ChunkWriter out(chunk, [&](std::span<const uint8_t> bytes) {
        EXPECT_EQ(bytes.size(), TransferChunkBytes) << "only whole chunks before the failure";
        // The first chunk is accepted and the second refused.
        return ++handOvers < 2;
    });
    encodePicture(p.stored(), out);
    EXPECT_FALSE(out.finish());
    // Still 2 after the remaining words and finish(): once a hand-over has failed, the writer must
    // not call again.
    EXPECT_EQ(handOvers, 2);
}

} // namespace
} // namespace miravelt
