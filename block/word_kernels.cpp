#include "block/word_kernels.h"

#include "block/word_kernels_avx2.h"

#include <array>
#include <bit>

namespace miravelt {

namespace {

// Each byte with its bits in the opposite order.
constexpr std::array<uint8_t, 256> ByteReversed = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v & (1 << b)) t[static_cast<std::size_t>(v)] |= static_cast<uint8_t>(0x80u >> b);
    return t;
}();

// Each bit of a byte twice, the byte's top bit in the result's top two.
constexpr std::array<uint16_t, 256> SpreadTable = [] {
    std::array<uint16_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v & (1 << b)) t[static_cast<std::size_t>(v)] |= static_cast<uint16_t>(3u << (2 * b));
    return t;
}();

// Each pair of bits of a byte as one bit, set where either is: a nibble.
constexpr std::array<uint8_t, 256> GatherTable = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 4; ++b)
            if (v & (3 << (2 * b))) t[static_cast<std::size_t>(v)] |= static_cast<uint8_t>(1u << b);
    return t;
}();

namespace portable {

// The portable kernels: each row read into words, worked on in whole
// chunks of 16 words (the buffers are sized for it) and written back under
// the block's edge masks, word by word.

constexpr int Chunk = 16;
// The most words a row of a block touches (46), rounded up to whole chunks.
constexpr int MaxWords = 48;
constexpr int chunksOf(int words) { return (words + Chunk - 1) / Chunk; }

uint16_t mergedWord(uint16_t keep, uint16_t take, uint16_t mask) {
    return static_cast<uint16_t>((keep & ~mask) | (take & mask));
}

// The 16 pixels of a word in the opposite order.
uint16_t reversed16(uint16_t v) {
    return static_cast<uint16_t>(ByteReversed[v & 0xFF] << 8 | ByteReversed[v >> 8]);
}

// The columns first to last of a row as the words that hold them.
struct Columns {
    int first, last;
    int byte() const { return 2 * (first >> 4); }
    int words() const { return (last >> 4) - (first >> 4) + 1; }
    uint16_t rightMask() const { return static_cast<uint16_t>(0xFFFFu << (15 - (last & 15))); }
    uint16_t leftMask() const {
        const auto mask = static_cast<uint16_t>(0xFFFFu >> (first & 15));
        return words() == 1 ? static_cast<uint16_t>(mask & rightMask()) : mask;
    }
};

// The n words of a row from `at` on.
void readWords(const uint8_t* at, int n, uint16_t* out) {
    for (int k = 0; k < n; ++k) out[k] = loadPlaneWord(at + 2 * k);
}

// Which bits of each word of a row a write changes: the first and last
// words' masks, all of the words between, none past the last.
struct WriteMask {
    alignas(32) uint16_t lanes[MaxWords] = {};
    int words;
    WriteMask(int n, uint16_t leftMask, uint16_t rightMask) : words(n) {
        for (int k = 1; k < n - 1; ++k) lanes[k] = 0xFFFF;
        lanes[n - 1] = rightMask;
        lanes[0] = leftMask; // the block's both edges when n is 1
    }
    explicit WriteMask(const Columns& c) : WriteMask(c.words(), c.leftMask(), c.rightMask()) {}
};

// The masked bits of the row's words from `words`; the rest stays.
void writeWords(uint8_t* at, const uint16_t* words, const WriteMask& mask) {
    for (int k = 0; k < mask.words; ++k)
        storePlaneWord(at + 2 * k, mergedWord(loadPlaneWord(at + 2 * k), words[k], mask.lanes[k]));
}

// out[i] is the 16 pixels from pixel `bit` of in[i] on: the row moved `bit`
// places left. Reads in[0] to in[16 chunks].
void shiftLeft(const uint16_t* in, int bit, int chunks, uint16_t* out) {
    for (int i = 0; i < Chunk * chunks; ++i)
        out[i] = static_cast<uint16_t>(in[i] << bit | in[i + 1] >> (16 - bit));
}

// The row moved `bit` places right: reads in[-1] to in[16 chunks - 1].
void shiftRight(const uint16_t* in, int bit, int chunks, uint16_t* out) {
    for (int i = 0; i < Chunk * chunks; ++i)
        out[i] = static_cast<uint16_t>(in[i] >> bit | in[i - 1] << (16 - bit));
}

// out[i] is in[-1 - i] with its pixels in the opposite order, for whole chunks.
void reverseWords(const uint16_t* in, int chunks, uint16_t* out) {
    for (int i = 0; i < Chunk * chunks; ++i) out[i] = reversed16(in[-1 - i]);
}

// Each pixel of a word twice: the first eight pixels in the first word.
void spreadWord(uint16_t v, uint16_t* out) {
    out[0] = SpreadTable[v >> 8];
    out[1] = SpreadTable[v & 0xFF];
}

// Each pair of pixels of a word as one, set where either is: eight pixels.
uint16_t gatherWord(uint16_t v) {
    return static_cast<uint16_t>(GatherTable[v >> 8] << 4 | GatherTable[v & 0xFF]);
}

void mirrorRows(uint8_t* plane, const BlockSpan& s) {
    const int n = s.words, chunks = chunksOf(n);
    // The row after a chunk of zeros, so that reading it backwards past its
    // start finds nothing; the reversed row after one zero word.
    alignas(32) uint16_t row[Chunk + MaxWords] = {};
    alignas(32) uint16_t reversed[1 + MaxWords + Chunk] = {};
    alignas(32) uint16_t out[MaxWords];
    uint16_t* words = row + Chunk;
    // Reversing the n words puts column x0 + i at bit 15 - (x0 & 15) - i of
    // the last word's mirror; x1 - i is to be there, `move` places left of it.
    const int move = 15 - (s.x1 & 15) - (s.x0 & 15);
    const int from = move >= 0 ? 1 : 0, bit = move >= 0 ? move : move + 16;
    const WriteMask mask(n, s.leftMask, s.rightMask);
    for (int y = s.y0; y <= s.y1; ++y) {
        uint8_t* at = plane + s.rowOffset(y);
        readWords(at, n, words);
        reverseWords(words + n, chunks, reversed + 1);
        shiftLeft(reversed + from, bit, chunks, out);
        writeWords(at, out, mask);
    }
}

void enlargeRows(uint8_t* plane, const BlockSpan& s) {
    const int a = s.width() / 2, b = s.height() / 2;
    const Columns source{s.x1 - a + 1, s.x1}, target{s.x1 - 2 * a + 1, s.x1};
    const int sourceChunks = chunksOf((a + 15) / 16), targetChunks = chunksOf(target.words());
    alignas(32) uint16_t in[MaxWords + 1] = {};
    alignas(32) uint16_t bits[MaxWords];
    // The doubled row after one zero word.
    alignas(32) uint16_t wide[1 + 2 * MaxWords] = {};
    alignas(32) uint16_t out[MaxWords];
    const int top = s.y1 - 2 * b + 1;
    const WriteMask mask(target);
    // Rows from the top: the two rows a source row becomes are never rows still to be read.
    for (int r = 0; r < b; ++r) {
        readWords(plane + (s.y1 - b + 1 + r) * RowBytes + source.byte(), source.words(), in);
        shiftLeft(in, source.first & 15, sourceChunks, bits);
        for (int i = 0; i < Chunk * sourceChunks; ++i) spreadWord(bits[i], wide + 1 + 2 * i);
        shiftRight(wide + 1, target.first & 15, targetChunks, out);
        writeWords(plane + (top + 2 * r) * RowBytes + target.byte(), out, mask);
        writeWords(plane + (top + 2 * r + 1) * RowBytes + target.byte(), out, mask);
    }
}

void shrinkRows(uint8_t* plane, const BlockSpan& s) {
    const int a = s.width() / 2, b = s.height() / 2;
    const Columns groups{s.x1 - 2 * a + 1, s.x1};
    const int n = groups.words(), chunks = chunksOf(n), quarterWords = (a + 15) / 16;
    // The quarter's pixels begin `offset` columns into the groups' first word.
    const int offset = (groups.first & 15) + a, skip = offset >> 4, bit = offset & 15;
    alignas(32) uint16_t upper[MaxWords + 1] = {}, lower[MaxWords + 1] = {};
    alignas(32) uint16_t both[MaxWords + 1] = {};
    alignas(32) uint16_t aligned[MaxWords];
    // The quarter's row after `skip` + 1 zero words.
    alignas(32) uint16_t quarter[2 + MaxWords + Chunk] = {};
    alignas(32) uint16_t out[MaxWords];
    const int top = s.y1 - 2 * b + 1;
    const WriteMask mask(groups);
    // Rows from the bottom: the row a pair of rows becomes is never a row still to be read.
    for (int q = b - 1; q >= 0; --q) {
        readWords(plane + (top + 2 * q) * RowBytes + groups.byte(), n, upper);
        readWords(plane + (top + 2 * q + 1) * RowBytes + groups.byte(), n, lower);
        for (int i = 0; i < Chunk * chunks; ++i) both[i] = static_cast<uint16_t>(upper[i] | lower[i]);
        shiftLeft(both, groups.first & 15, chunks, aligned);
        uint16_t* gathered = quarter + 1 + skip;
        for (int i = 0; i < quarterWords; ++i)
            gathered[i] =
                static_cast<uint16_t>(gatherWord(aligned[2 * i]) << 8 | gatherWord(aligned[2 * i + 1]));
        // The pixels of the group past the quarter's last are none.
        gathered[quarterWords] = 0;
        shiftRight(quarter + 1, bit, chunks, out);
        writeWords(plane + (top + b + q) * RowBytes + groups.byte(), out, mask);
    }
    // The upper half of the groups is black.
    alignas(32) const uint16_t black[MaxWords] = {};
    for (int y = top; y < top + b; ++y) writeWords(plane + y * RowBytes + groups.byte(), black, mask);
}

// A 64 x 64 matrix of bits, row r in m[r] with column 0 its top bit, turned
// about its diagonal: halves, then quarters, down to single bits change places.
void transpose64(uint64_t* m) {
    uint64_t mask = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, mask ^= mask << j)
        for (int base = 0; base < 64; base += 2 * j)
            for (int k = base; k < base + j; ++k) {
                const uint64_t t = (m[k] ^ m[k + j] >> j) & mask;
                m[k] ^= t;
                m[k + j] ^= t << j;
            }
}

constexpr int MaxLimbs = 5;                  // 64-column pieces of the largest square, 300 columns
constexpr int MaxSquareRows = 64 * MaxLimbs; // the square's rows padded to whole pieces

void turnClockwise(uint8_t* plane, const BlockSpan& s) {
    const int n = s.height();
    const Columns cols{s.x0, s.x0 + n - 1};
    const int limbs = (n + 63) / 64, chunks = chunksOf(4 * limbs);
    // Row r of `flipped` is row y1 - r of the square; row j of the result is
    // column j of `flipped`, so that (x0 + i, y0 + j) takes (x0 + j, y1 - i).
    alignas(64) uint64_t flipped[MaxSquareRows][MaxLimbs] = {};
    alignas(64) uint64_t turned[MaxSquareRows][MaxLimbs];
    alignas(32) uint16_t in[MaxWords + Chunk + 1] = {};
    alignas(32) uint16_t bits[MaxWords + Chunk];
    for (int r = 0; r < n; ++r) {
        readWords(plane + (s.y1 - r) * RowBytes + cols.byte(), cols.words(), in);
        shiftLeft(in, cols.first & 15, chunks, bits);
        for (int l = 0; l < limbs; ++l)
            flipped[r][l] = uint64_t{bits[4 * l]} << 48 | uint64_t{bits[4 * l + 1]} << 32 |
                            uint64_t{bits[4 * l + 2]} << 16 | bits[4 * l + 3];
    }
    alignas(64) uint64_t piece[64];
    for (int pr = 0; pr < limbs; ++pr)
        for (int pc = 0; pc < limbs; ++pc) {
            for (int k = 0; k < 64; ++k) piece[k] = flipped[64 * pr + k][pc];
            transpose64(piece);
            for (int k = 0; k < 64; ++k) turned[64 * pc + k][pr] = piece[k];
        }
    // The row's words after one zero word.
    alignas(32) uint16_t words[1 + MaxWords + Chunk] = {};
    alignas(32) uint16_t out[MaxWords + Chunk];
    const WriteMask mask(cols);
    for (int j = 0; j < n; ++j) {
        for (int l = 0; l < limbs; ++l)
            for (int m = 0; m < 4; ++m)
                words[1 + 4 * l + m] = static_cast<uint16_t>(turned[j][l] >> (48 - 16 * m));
        shiftRight(words + 1, cols.first & 15, chunksOf(cols.words()), out);
        writeWords(plane + (s.y0 + j) * RowBytes + cols.byte(), out, mask);
    }
}

} // namespace portable

bool useFast(WordKernel kernel) {
#if MIRAVELT_WORD_KERNELS_AVX2
    return kernel == WordKernel::Avx2 && avx2::processorHasAvx2();
#else
    (void)kernel;
    return false;
#endif
}

} // namespace

bool wordKernelRuns(WordKernel kernel) { return kernel == WordKernel::Portable || useFast(kernel); }

WordKernel fastestWordKernel() {
    return wordKernelRuns(WordKernel::Avx2) ? WordKernel::Avx2 : WordKernel::Portable;
}

#if MIRAVELT_WORD_KERNELS_AVX2
#define MIRAVELT_WORDS_DISPATCH(call)                                                                        \
    if (useFast(kernel)) {                                                                                   \
        avx2::call;                                                                                          \
        return;                                                                                              \
    }                                                                                                        \
    portable::call
#else
#define MIRAVELT_WORDS_DISPATCH(call)                                                                        \
    (void)kernel;                                                                                            \
    portable::call
#endif

void mirrorRowsOfPlane(uint8_t* plane, const BlockSpan& span, WordKernel kernel) {
    MIRAVELT_WORDS_DISPATCH(mirrorRows(plane, span));
}
void enlargePlane(uint8_t* plane, const BlockSpan& span, WordKernel kernel) {
    MIRAVELT_WORDS_DISPATCH(enlargeRows(plane, span));
}
void shrinkPlane(uint8_t* plane, const BlockSpan& span, WordKernel kernel) {
    MIRAVELT_WORDS_DISPATCH(shrinkRows(plane, span));
}
void turnPlaneClockwise(uint8_t* plane, const BlockSpan& span, WordKernel kernel) {
    MIRAVELT_WORDS_DISPATCH(turnClockwise(plane, span));
}

} // namespace miravelt
