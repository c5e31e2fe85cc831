#include "block/word_kernels_avx2.h"

#include "platform/video/processor_avx2.h"

#if MIRAVELT_WORD_KERNELS_AVX2

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace miravelt::avx2 {

// Plane words are little-endian; a vector holds 16 of them, word 0 in its
// lowest bytes.
static_assert(std::endian::native == std::endian::little);

namespace {

using V = __m256i;
constexpr int Lanes = 16;    // words in a vector
constexpr int MaxWords = 46; // words in a plane row
constexpr int MaxSide = CanvasHeight;

V load(const void* at) { return _mm256_loadu_si256(static_cast<const V*>(at)); }
void store(void* at, V v) { _mm256_storeu_si256(static_cast<V*>(at), v); }
__m128i load128(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
void store128(void* at, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(at), v); }
V words(uint16_t w) { return _mm256_set1_epi16(static_cast<short>(w)); }
V bytes(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }

// The bits of `take` where `mask` is set, of `keep` elsewhere.
V merged(V keep, V take, V mask) {
    return _mm256_xor_si256(keep, _mm256_and_si256(_mm256_xor_si256(keep, take), mask));
}
__m128i merged(__m128i keep, __m128i take, __m128i mask) {
    return _mm_xor_si128(keep, _mm_and_si128(_mm_xor_si128(keep, take), mask));
}
template <class T> void storeMerged(uint8_t* at, T take, const uint16_t* mask) {
    T keep, m;
    std::memcpy(&keep, at, sizeof keep);
    std::memcpy(&m, mask, sizeof m);
    const auto value = static_cast<T>(keep ^ ((keep ^ take) & m));
    std::memcpy(at, &value, sizeof value);
}

// A row moved `bit` pixels left: lane i of at(row, w) is word w + i with the
// top `bit` pixels of word w + i + 1 after it. It reads words w to w + 16.
class Funnel {
  public:
    explicit Funnel(int bit) : left_(_mm_cvtsi32_si128(bit)), right_(_mm_cvtsi32_si128(16 - bit)) {}
    V join(V words, V next) const {
        return _mm256_or_si256(_mm256_sll_epi16(words, left_), _mm256_srl_epi16(next, right_));
    }
    V at(const uint8_t* row, int w) const { return join(load(row + 2 * w), load(row + 2 * w + 2)); }
    // The pixels set in either of two rows.
    V either(const uint8_t* row, const uint8_t* other, int w) const {
        return join(_mm256_or_si256(load(row + 2 * w), load(other + 2 * w)),
                    _mm256_or_si256(load(row + 2 * w + 2), load(other + 2 * w + 2)));
    }

  private:
    __m128i left_, right_;
};

// How the n words of a row are written, and never a byte beside them: whole
// vectors at offsets 0, 16, ... and one that ends on the last word,
// overlapping the one before it; or, for n < 16, the first words of the
// vector at 0 and the last words of the vector at n - 16. An operation makes
// the vectors at `offset` (all of them before any is written, so that a row
// worked on in place is read whole first); mask[Pad + k] holds the bits of
// word k a write changes, and is 0 outside the row.
struct RowShape {
    static constexpr int Pad = Lanes;
    int n;
    int count;
    int offset[3];
    alignas(32) uint16_t mask[Pad + MaxWords + Lanes] = {};

    RowShape(int words, uint16_t leftMask, uint16_t rightMask) : n(words) {
        for (int k = 1; k < n - 1; ++k) mask[Pad + k] = 0xFFFF;
        mask[Pad + n - 1] = rightMask;
        mask[Pad] = leftMask; // both edges when n is 1
        if (n < Lanes) {
            count = 2;
            offset[0] = 0;
            offset[1] = n - Lanes;
            return;
        }
        count = (n + Lanes - 1) / Lanes;
        for (int i = 0; i < count - 1; ++i) offset[i] = Lanes * i;
        offset[count - 1] = n - Lanes;
    }
    int lowest() const { return std::min(0, n - Lanes); }
    int highest() const { return std::max(0, n - Lanes); }
    V maskAt(int o) const { return load(mask + Pad + o); }

    void write(uint8_t* at, const V* v) const {
        if (n >= Lanes) {
            V out[3];
            for (int i = 0; i < count; ++i)
                out[i] = merged(load(at + 2 * offset[i]), v[i], maskAt(offset[i]));
            for (int i = 0; i < count; ++i) store(at + 2 * offset[i], out[i]);
            return;
        }
        const __m128i first = _mm256_castsi256_si128(v[0]), last = _mm256_extracti128_si256(v[1], 1);
        if (n >= 8) {
            // Words 0 to 7, and n - 8 to n - 1 (lanes 8 to 15 of the vector at n - 16).
            const int tail = 2 * (n - 8);
            const __m128i a = merged(load128(at), first, load128(mask + Pad));
            const __m128i b = merged(load128(at + tail), last, load128(mask + Pad + n - 8));
            store128(at, a);
            store128(at + tail, b);
        } else if (n >= 4) {
            storeMerged<uint64_t>(at, static_cast<uint64_t>(_mm_cvtsi128_si64(first)), mask + Pad);
            storeMerged<uint64_t>(at + 2 * (n - 4), static_cast<uint64_t>(_mm_extract_epi64(last, 1)),
                                  mask + Pad + n - 4);
        } else if (n >= 2) {
            storeMerged<uint32_t>(at, static_cast<uint32_t>(_mm_cvtsi128_si32(first)), mask + Pad);
            storeMerged<uint32_t>(at + 2 * (n - 2), static_cast<uint32_t>(_mm_extract_epi32(last, 3)),
                                  mask + Pad + n - 2);
        } else {
            storeMerged<uint16_t>(at, static_cast<uint16_t>(_mm_extract_epi16(first, 0)), mask + Pad);
        }
    }
};

// The edge masks of the columns first to last, as BlockSpan has them.
struct Columns {
    int first, last;
    int word() const { return first >> 4; }
    int words() const { return (last >> 4) - (first >> 4) + 1; }
    uint16_t rightMask() const { return static_cast<uint16_t>(0xFFFFu << (15 - (last & 15))); }
    uint16_t leftMask() const {
        const auto mask = static_cast<uint16_t>(0xFFFFu >> (first & 15));
        return words() == 1 ? static_cast<uint16_t>(mask & rightMask()) : mask;
    }
    RowShape shape() const { return RowShape(words(), leftMask(), rightMask()); }
};

// Whole vectors read a little before and after the words a row needs: the
// bytes [before, after) about the row pointer. A plane window holds 32,768
// bytes and its Canvas rows end at byte 27,600, so what is read after a row
// (a few hundred bytes at most, MaxReach in all) lies inside the window; a
// read before byte 0 of the window could leave it, and such a row (at the top
// of the window) is read from a copy, the bytes before the window zero.
// What is read beside the words a row needs stands for pixels outside the
// block: the operations mask it out.
class RowReader {
  public:
    static constexpr int MaxReach = 1024;
    RowReader(const uint8_t* plane, int before, int after)
        : plane_(plane), before_(std::min(before, 0)),
          after_(std::min(std::max(after, 0), before_ + MaxReach)) {}
    // The row at byte `offset` of the window.
    const uint8_t* row(int offset) {
        if (offset + before_ >= 0) return plane_ + offset;
        const int zeros = -(offset + before_), span = after_ - before_;
        std::memset(copy_, 0, static_cast<std::size_t>(std::min(zeros, span)));
        if (span > zeros) std::memcpy(copy_ + zeros, plane_, static_cast<std::size_t>(span - zeros));
        return copy_ - before_;
    }

  private:
    const uint8_t* plane_;
    int before_, after_;
    alignas(32) uint8_t copy_[MaxReach];
};

// The 256 bits of a vector in the opposite order: its words end to end, each
// word's pixels reversed.
V reversedBits(V v) {
    const V bytesBack = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12,
                                         11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    // A nibble's bits in the opposite order, as the low nibble and as the high one.
    const V low = _mm256_setr_epi8(0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15, 0, 8, 4, 12, 2, 10,
                                   6, 14, 1, 9, 5, 13, 3, 11, 7, 15);
    const V high = _mm256_slli_epi16(low, 4);
    const V nibble = bytes(0x0F);
    v = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, bytesBack), 0x4E);
    return _mm256_or_si256(_mm256_shuffle_epi8(high, _mm256_and_si256(v, nibble)),
                           _mm256_shuffle_epi8(low, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

// Each pixel of words 0 to 7 twice: 16 words, the first eight pixels of
// word j in word 2j and the last eight in word 2j + 1.
V doubled(V g) {
    // Bytes [hi, hi, lo, lo] of each word j, four words a lane (qwords 0, 0, 1, 1).
    const V order = _mm256_setr_epi8(1, 1, 0, 0, 3, 3, 2, 2, 5, 5, 4, 4, 7, 7, 6, 6, 1, 1, 0, 0, 3, 3, 2, 2,
                                     5, 5, 4, 4, 7, 7, 6, 6);
    // Four pixels as eight: each bit twice.
    const V spread = _mm256_setr_epi8(0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F, char(0xC0), char(0xC3),
                                      char(0xCC), char(0xCF), char(0xF0), char(0xF3), char(0xFC), char(0xFF),
                                      0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F, char(0xC0), char(0xC3),
                                      char(0xCC), char(0xCF), char(0xF0), char(0xF3), char(0xFC), char(0xFF));
    const V pairs = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(g, 0x50), order);
    // The low byte of each word indexes by its byte's right nibble (the
    // last four pixels, doubled the word's last eight), the high byte by the left.
    const V nibbles = _mm256_or_si256(_mm256_and_si256(pairs, words(0x000F)),
                                      _mm256_and_si256(_mm256_srli_epi16(pairs, 4), words(0x0F00)));
    return _mm256_shuffle_epi8(spread, nibbles);
}

// The pairs of pixels of each word as its low byte, by the tables of four
// pixels as two (as the right two bits, and as the left two).
V folded(V x, V two, V twoHigh) {
    const V nibble = bytes(0x0F);
    const V four =
        _mm256_or_si256(_mm256_shuffle_epi8(two, _mm256_and_si256(x, nibble)),
                        _mm256_shuffle_epi8(twoHigh, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
    return _mm256_or_si256(four, _mm256_srli_epi16(four, 4));
}

// Each pair of pixels of 32 words (lo, then hi) as one pixel, set where
// either is: 16 words, word j from words 2j and 2j + 1.
V halved(V lo, V hi) {
    // Four pixels as two: bit 1 where either of the left two is, bit 0 the right two.
    const V two = _mm256_setr_epi8(0, 1, 1, 1, 2, 3, 3, 3, 2, 3, 3, 3, 2, 3, 3, 3, 0, 1, 1, 1, 2, 3, 3, 3, 2,
                                   3, 3, 3, 2, 3, 3, 3);
    const V twoHigh = _mm256_slli_epi16(two, 2);
    // Out word j of a lane takes the low bytes of words 2j + 1 and 2j.
    const V fromLo = _mm256_setr_epi8(2, 0, 6, 4, 10, 8, 14, 12, -1, -1, -1, -1, -1, -1, -1, -1, 2, 0, 6, 4,
                                      10, 8, 14, 12, -1, -1, -1, -1, -1, -1, -1, -1);
    const V fromHi = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 2, 0, 6, 4, 10, 8, 14, 12, -1, -1, -1,
                                      -1, -1, -1, -1, -1, 2, 0, 6, 4, 10, 8, 14, 12);
    const V both = _mm256_or_si256(_mm256_shuffle_epi8(folded(lo, two, twoHigh), fromLo),
                                   _mm256_shuffle_epi8(folded(hi, two, twoHigh), fromHi));
    return _mm256_permute4x64_epi64(both, 0xD8); // qwords 0, 2, 1, 3
}

// A 16 x 16 matrix of bytes in each lane, row r in y[r], turned about its
// diagonal: y[c] holds column c.
void transposeBytes(V* y) {
    V t[16];
    for (int i = 0; i < 8; ++i) {
        t[i] = _mm256_unpacklo_epi8(y[2 * i], y[2 * i + 1]);
        t[i + 8] = _mm256_unpackhi_epi8(y[2 * i], y[2 * i + 1]);
    }
    for (int h = 0; h < 16; h += 8)
        for (int i = 0; i < 4; ++i) {
            y[h + i] = _mm256_unpacklo_epi16(t[h + 2 * i], t[h + 2 * i + 1]);
            y[h + 4 + i] = _mm256_unpackhi_epi16(t[h + 2 * i], t[h + 2 * i + 1]);
        }
    for (int q = 0; q < 16; q += 4)
        for (int i = 0; i < 2; ++i) {
            t[q + i] = _mm256_unpacklo_epi32(y[q + 2 * i], y[q + 2 * i + 1]);
            t[q + 2 + i] = _mm256_unpackhi_epi32(y[q + 2 * i], y[q + 2 * i + 1]);
        }
    for (int p = 0; p < 16; p += 2) {
        y[p] = _mm256_unpacklo_epi64(t[p], t[p + 1]);
        y[p + 1] = _mm256_unpackhi_epi64(t[p], t[p + 1]);
    }
}

} // namespace

bool processorHasAvx2() { return processorRunsAvx2(); }

void mirrorRows(uint8_t* plane, const BlockSpan& s) {
    const RowShape shape(s.words, s.leftMask, s.rightMask);
    // With columns counted from the first word's, the block's run from a =
    // x0 & 15 to c' = 16 (n - 1) + (x1 & 15), out word k pixel p (column
    // 16k + p) takes column a + c' - 16k - p: pixel 15 - p of the 16 from
    // column e - 16k on, e = a + c' - 15. Those 16 are word q - k of the row
    // moved e & 15 places left, q = e / 16 rounded down; a vector of out
    // words from k on is the bits of the vector from q - k - 15 in reverse.
    const int e = (s.x0 & 15) + (s.x1 & 15) + 16 * s.words - 31;
    const int q = e >> 4;
    const Funnel funnel(e & 15);
    RowReader reader(plane, 2 * (q - shape.highest() - 15), 2 * (q - shape.lowest() + 2));
    for (int y = s.y0; y <= s.y1; ++y) {
        const uint8_t* row = reader.row(s.rowOffset(y));
        V v[3];
        for (int i = 0; i < shape.count; ++i) v[i] = reversedBits(funnel.at(row, q - shape.offset[i] - 15));
        shape.write(plane + s.rowOffset(y), v);
    }
}

void enlargeRows(uint8_t* plane, const BlockSpan& s) {
    const int a = s.width() / 2, b = s.height() / 2;
    const Columns target{s.x1 - 2 * a + 1, s.x1};
    const RowShape shape = target.shape();
    // Target column first + u takes source column x1 - a + 1 + u / 2. With
    // the first's place in its word 2h + d, target word k pixel p is pixel p
    // of the source doubled from column start + 8k on, moved d places left.
    const int delta = target.first & 15, d = delta & 1;
    const int start = s.x1 - a + 1 - (delta >> 1) - d;
    int word[3], low = MaxWords, high = -MaxWords;
    Funnel funnel[3] = {Funnel(0), Funnel(0), Funnel(0)};
    for (int i = 0; i < shape.count; ++i) {
        const int column = start + 8 * shape.offset[i];
        word[i] = column >> 4;
        funnel[i] = Funnel(column & 15);
        low = std::min(low, word[i]);
        high = std::max(high, word[i]);
    }
    RowReader reader(plane, 2 * low, 2 * (high + 17));
    const int top = s.y1 - 2 * b + 1, sourceTop = s.y1 - b + 1;
    // Rows from the top: the two rows a source row becomes are never rows still to be read.
    for (int r = 0; r < b; ++r) {
        const uint8_t* row = reader.row((sourceTop + r) * RowBytes);
        V v[3];
        for (int i = 0; i < shape.count; ++i) {
            const V g = funnel[i].at(row, word[i]);
            V t = doubled(g);
            if (d) {
                // Each word takes the first pixel of the next; the last takes word 8's.
                const V next = _mm256_alignr_epi8(_mm256_permute2x128_si256(t, g, 0x31), t, 2);
                t = _mm256_or_si256(_mm256_slli_epi16(t, 1), _mm256_srli_epi16(next, 15));
            }
            v[i] = t;
        }
        shape.write(plane + (top + 2 * r) * RowBytes + 2 * target.word(), v);
        shape.write(plane + (top + 2 * r + 1) * RowBytes + 2 * target.word(), v);
    }
}

void shrinkRows(uint8_t* plane, const BlockSpan& s) {
    const int a = s.width() / 2, b = s.height() / 2;
    const Columns groups{s.x1 - 2 * a + 1, s.x1};
    const RowShape shape = groups.shape();
    const int w0 = groups.word(), n = groups.words();
    // The quarter begins at column first + a: target column x at or right of
    // it is the pair of source columns 2x - first - 2a and the one after, so
    // target word k is the 32 pixels from column 32 (w0 + k) - first - 2a,
    // two a pixel. Its pixels left of the quarter are black.
    const int quarter = groups.first + a;
    const int c0 = 32 * w0 - groups.first - 2 * a;
    const Funnel funnel(c0 & 15);
    alignas(32) uint16_t inQuarter[RowShape::Pad + MaxWords + Lanes] = {};
    for (int k = 0; k < n; ++k) {
        const int left = std::clamp(quarter - 16 * (w0 + k), 0, 16);
        inQuarter[RowShape::Pad + k] = static_cast<uint16_t>(left == 16 ? 0 : 0xFFFFu >> left);
    }
    const int firstQuarterWord = (quarter >> 4) - w0;
    bool made[3];
    int word[3], low = 4 * MaxWords, high = -4 * MaxWords;
    for (int i = 0; i < shape.count; ++i) {
        made[i] = shape.offset[i] + Lanes - 1 >= firstQuarterWord;
        word[i] = (c0 >> 4) + 2 * shape.offset[i];
        if (!made[i]) continue;
        low = std::min(low, word[i]);
        high = std::max(high, word[i]);
    }
    RowReader upperReader(plane, 2 * low, 2 * (high + 33)), lowerReader(plane, 2 * low, 2 * (high + 33));
    const int top = s.y1 - 2 * b + 1;
    // Rows from the bottom: the row a pair of rows becomes is never a row still to be read.
    for (int q = b - 1; q >= 0; --q) {
        const uint8_t* upper = upperReader.row((top + 2 * q) * RowBytes);
        const uint8_t* lower = lowerReader.row((top + 2 * q + 1) * RowBytes);
        V v[3];
        for (int i = 0; i < shape.count; ++i) {
            v[i] = _mm256_setzero_si256();
            if (!made[i]) continue;
            const V halves =
                halved(funnel.either(upper, lower, word[i]), funnel.either(upper, lower, word[i] + 16));
            v[i] = _mm256_and_si256(halves, load(inQuarter + RowShape::Pad + shape.offset[i]));
        }
        shape.write(plane + (top + b + q) * RowBytes + 2 * w0, v);
    }
    // The upper half of the groups is black.
    const V black[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    for (int y = top; y < top + b; ++y) shape.write(plane + y * RowBytes + 2 * w0, black);
}

void turnClockwise(uint8_t* plane, const BlockSpan& s) {
    const int n = s.height();
    const Columns cols{s.x0, s.x0 + n - 1};
    // Row r of `in` is row y0 + r of the square from its first column, its
    // bytes in pixel order: pixel i at bit 7 - (i & 7) of byte i >> 3. The
    // 32 rows before it and the 16 after are black.
    constexpr int InStride = 64, InBefore = 32, InAfter = 16;
    alignas(32) uint8_t in[(InBefore + MaxSide + InAfter) * InStride];
    uint8_t* row0 = in + InBefore * InStride;
    std::memset(in, 0, InBefore * InStride);
    std::memset(row0 + n * InStride, 0, InAfter * InStride);
    const V swapBytes = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5,
                                         4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const Funnel aligned(cols.first & 15);
    const int chunks = (n + 255) / 256;
    for (int r = 0; r < n; ++r) {
        const uint8_t* row = plane + (s.y0 + r) * RowBytes + 2 * cols.word();
        for (int c = 0; c < chunks; ++c)
            store(row0 + r * InStride + 32 * c, _mm256_shuffle_epi8(aligned.at(row, 16 * c), swapBytes));
    }
    // Row j of `out` is turned row j as the words of its plane row from the
    // square's first word on: pixel i, (x0 + j, y1 - i), is at place
    // u = (x0 & 15) + i, bit 15 - (u & 15) of word u >> 4. OutPad words
    // before it and the words after the strips are black.
    constexpr int OutStride = 48, OutPad = 16;
    alignas(32) uint16_t out[(MaxSide + 1) * OutStride];
    const int shift = cols.first & 15;
    const int strips = (shift + n + 31) / 32, byteColumns = (n + 7) / 8;
    for (int j = 0; j < n; ++j) {
        store(out + j * OutStride, _mm256_setzero_si256());
        store(out + j * OutStride + OutPad + 2 * strips, _mm256_setzero_si256());
    }
    // Places 32t to 32t + 31 of every out row come from rows R to R + 31 of
    // `in`, R = n - 32 - 32t + (x0 & 15): a lane holds 16 rows of 16 bytes,
    // the low lane rows R + 16 on. Turned, a vector holds one byte column of
    // the 32 rows, and the top bits of its bytes are out row j's 32 places
    // in the order of its two words; the next pixel column is each byte
    // moved left one.
    for (int t = 0; t < strips; ++t) {
        const int rows = n - 32 - 32 * t + shift;
        for (int g = 0; 16 * g < byteColumns; ++g) {
            V y[16];
            for (int r = 0; r < 16; ++r) {
                const uint8_t* high = row0 + (rows + r) * InStride + 16 * g;
                y[r] = _mm256_inserti128_si256(_mm256_castsi128_si256(load128(high + 16 * InStride)),
                                               load128(high), 1);
            }
            transposeBytes(y);
            for (int c = 0; c < 16 && 16 * g + c < byteColumns; ++c) {
                V column = y[c];
                uint16_t* word = out + 8 * (16 * g + c) * OutStride + OutPad + 2 * t;
                for (int j = 8 * (16 * g + c); j < std::min(n, 8 * (16 * g + c + 1)); ++j) {
                    const auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(column));
                    std::memcpy(word, &bits, 4);
                    word += OutStride;
                    column = _mm256_add_epi8(column, column);
                }
            }
        }
    }
    const RowShape shape = cols.shape();
    for (int j = 0; j < n; ++j) {
        const uint16_t* row = out + j * OutStride + OutPad;
        V v[3];
        for (int i = 0; i < shape.count; ++i) v[i] = load(row + shape.offset[i]);
        shape.write(plane + (s.y0 + j) * RowBytes + 2 * cols.word(), v);
    }
}

} // namespace miravelt::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
