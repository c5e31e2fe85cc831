#include "platform/video/screen_row.h"

#include "platform/video/processor_avx2.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define MIRAVELT_X86 1
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#define MIRAVELT_SSE2 1
#include <emmintrin.h>
#endif

namespace miravelt {

GunSource gunSourceOf(uint8_t palette) {
    switch (palette) {
    case 0x00:
        return GunSource::Dark;
    case 0xFF:
        return GunSource::Lit;
    case 0xAA: // the identity map: each gun follows its own plane
        return GunSource::BluePlane;
    case 0xCC:
        return GunSource::RedPlane;
    case 0xF0:
        return GunSource::GreenPlane;
    default:
        return GunSource::Table;
    }
}

namespace {

// The portable kernel

uint64_t load64(const uint8_t* at) {
    uint64_t v;
    std::memcpy(&v, at, 8);
    return v;
}
void store64(uint8_t* at, uint64_t v) { std::memcpy(at, &v, 8); }

// Eight plane bytes in screen order: the high byte of each little-endian word
// holds its left eight pixels, so every pair of bytes changes places (the
// same operation whatever the host's byte order).
uint64_t inScreenOrder(const uint8_t* plane) {
    const uint64_t v = load64(plane);
    return ((v >> 8) & 0x00FF00FF00FF00FFull) | ((v & 0x00FF00FF00FF00FFull) << 8);
}

uint64_t lightGun(GunSource source, uint8_t palette, uint64_t blue, uint64_t red, uint64_t green) {
    switch (source) {
    case GunSource::Dark:
        return 0;
    case GunSource::Lit:
        return ~uint64_t{0};
    case GunSource::BluePlane:
        return blue;
    case GunSource::RedPlane:
        return red;
    case GunSource::GreenPlane:
        return green;
    case GunSource::Table:
        break;
    }
    uint64_t on = 0;
    for (unsigned c = 0; c < 8; ++c)
        if ((palette >> c) & 1)
            on |= (c & 1 ? blue : ~blue) & (c & 2 ? red : ~red) & (c & 4 ? green : ~green);
    return on;
}

// Eight pixels of one colour channel: for each set bit of a byte (bit 7 the
// leftmost pixel) the channel's byte of that pixel is FFh.
struct alignas(32) EightPixels {
    std::array<uint32_t, 8> pixel{};
};

constexpr std::array<EightPixels, 256> channelTable(int shift, uint32_t always) {
    std::array<EightPixels, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned i = 0; i < 8; ++i)
            table[byte].pixel[i] = always | (((byte >> (7 - i)) & 1) ? (0xFFu << shift) : 0u);
    return table;
}

// The alpha byte rides in the blue table so that every pixel gets it.
constexpr auto BlueChannel = channelTable(0, 0xFF000000u);
constexpr auto GreenChannel = channelTable(8, 0);
constexpr auto RedChannel = channelTable(16, 0);

// Eight pixels from a byte of each gun, through the tables.
inline void expandEight(uint8_t blue, uint8_t red, uint8_t green, uint32_t* out) {
    const uint32_t* b = BlueChannel[blue].pixel.data();
    const uint32_t* r = RedChannel[red].pixel.data();
    const uint32_t* g = GreenChannel[green].pixel.data();
#if MIRAVELT_SSE2
    for (int half = 0; half < 8; half += 4) {
        const __m128i vb = _mm_load_si128(reinterpret_cast<const __m128i*>(b + half));
        const __m128i vr = _mm_load_si128(reinterpret_cast<const __m128i*>(r + half));
        const __m128i vg = _mm_load_si128(reinterpret_cast<const __m128i*>(g + half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + half), _mm_or_si128(_mm_or_si128(vb, vr), vg));
    }
#else
    for (int i = 0; i < 8; ++i) out[i] = b[i] | r[i] | g[i];
#endif
}

bool isIdentity(const RowInput& row) {
    return row.source[0] == GunSource::BluePlane && row.source[1] == GunSource::RedPlane &&
           row.source[2] == GunSource::GreenPlane;
}

void renderRowPortable(const RowInput& row, uint32_t* out) {
    // The usual row, the identity map without text, straight from the planes
    // (the high byte of each word is its left half).
    if (!row.text && isIdentity(row)) {
        for (int byte = 0; byte < ShownBitRowBytes; ++byte, out += 8)
            expandEight(row.plane[0][byte ^ 1], row.plane[1][byte ^ 1], row.plane[2][byte ^ 1], out);
        return;
    }
    alignas(32) uint8_t guns[3][BitRowBytes];
    for (int i = 0; i < BitRowBytes; i += 8) {
        const uint64_t b = inScreenOrder(row.plane[0] + i), r = inScreenOrder(row.plane[1] + i),
                       g = inScreenOrder(row.plane[2] + i);
        uint64_t lit[3];
        for (int gun = 0; gun < 3; ++gun) lit[gun] = lightGun(row.source[gun], row.palette[gun], b, r, g);
        if (row.text) {
            // A cell decides its pixel where it has a glyph pixel or is
            // reversed; what it shows there is (glyph ^ reversed) in its colour.
            const uint64_t glyph = load64(row.text->glyph + i), reverse = load64(row.text->reverse + i);
            const uint64_t cell = glyph | reverse, ink = glyph ^ reverse;
            for (int gun = 0; gun < 3; ++gun)
                lit[gun] = (lit[gun] & ~cell) | (ink & load64(row.text->color[gun] + i));
        }
        for (int gun = 0; gun < 3; ++gun) store64(guns[gun] + i, lit[gun]);
    }
    for (int byte = 0; byte < ShownBitRowBytes; ++byte, out += 8)
        expandEight(guns[0][byte], guns[1][byte], guns[2][byte], out);
}

void packGlyphRowsPortable(const uint8_t* chars, const std::array<GlyphBits, 256>& glyphs,
                           GlyphBitRows& out) {
    for (int group = 0; group < CellsPerRow / 8; ++group) {
        const uint8_t* groupChars = chars + 8 * group;
        for (std::size_t r = 0; r < GlyphRowsPerCell; ++r) {
            uint64_t high = 0;
            for (int k = 0; k < 7; ++k) high |= uint64_t{glyphs[groupChars[k]][r]} << (55 - 9 * k);
            const uint16_t last = glyphs[groupChars[7]][r];
            high |= last >> 8;
            if constexpr (std::endian::native == std::endian::little) high = __builtin_bswap64(high);
            store64(out[r].data() + 9 * group, high);
            out[r][static_cast<std::size_t>(9 * group + 8)] = static_cast<uint8_t>(last);
        }
    }
}

#if MIRAVELT_X86
// The AVX2 kernel: the same steps on 32 bytes (256 pixels) at a time.

#define MIRAVELT_AVX2 __attribute__((target("avx2"), always_inline)) inline

MIRAVELT_AVX2 __m256i lightGunAvx2(GunSource source, uint8_t palette, __m256i blue, __m256i red,
                                   __m256i green) {
    const __m256i ones = _mm256_set1_epi8(-1);
    switch (source) {
    case GunSource::Dark:
        return _mm256_setzero_si256();
    case GunSource::Lit:
        return ones;
    case GunSource::BluePlane:
        return blue;
    case GunSource::RedPlane:
        return red;
    case GunSource::GreenPlane:
        return green;
    case GunSource::Table:
        break;
    }
    __m256i on = _mm256_setzero_si256();
    for (unsigned c = 0; c < 8; ++c)
        if ((palette >> c) & 1) {
            const __m256i b = c & 1 ? blue : _mm256_xor_si256(blue, ones);
            const __m256i r = c & 2 ? red : _mm256_xor_si256(red, ones);
            const __m256i g = c & 4 ? green : _mm256_xor_si256(green, ones);
            on = _mm256_or_si256(on, _mm256_and_si256(_mm256_and_si256(b, r), g));
        }
    return on;
}

MIRAVELT_AVX2 __m256i load256(const uint8_t* at) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

// 32 plane bytes in screen order: the bytes of each word change places.
MIRAVELT_AVX2 __m256i screenOrderAvx2(const uint8_t* plane) {
    const __m256i pairSwap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3,
                                              2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(plane)), pairSwap);
}

__attribute__((target("avx2"))) void renderRowAvx2(const RowInput& row, uint32_t* out) {
    // Per pixel byte one dword with each gun's byte in the place of its
    // channel: blue in byte 0, green in 1, red in 2, 0 in 3.
    alignas(32) uint32_t channels[BitRowBytes];
    const __m256i zero = _mm256_setzero_si256();
    for (int i = 0; i < BitRowBytes; i += 32) {
        const __m256i b = screenOrderAvx2(row.plane[0] + i), r = screenOrderAvx2(row.plane[1] + i),
                      g = screenOrderAvx2(row.plane[2] + i);
        __m256i lit[3];
        for (int gun = 0; gun < 3; ++gun) lit[gun] = lightGunAvx2(row.source[gun], row.palette[gun], b, r, g);
        if (row.text) {
            const __m256i glyph = load256(row.text->glyph + i), reverse = load256(row.text->reverse + i);
            const __m256i cell = _mm256_or_si256(glyph, reverse), ink = _mm256_xor_si256(glyph, reverse);
            for (int gun = 0; gun < 3; ++gun)
                lit[gun] = _mm256_or_si256(_mm256_andnot_si256(cell, lit[gun]),
                                           _mm256_and_si256(ink, load256(row.text->color[gun] + i)));
        }
        // Unpacking works within each 128-bit half: the low half holds bytes
        // 0 to 15 of the step, the high half bytes 16 to 31.
        const __m256i blueGreenLow = _mm256_unpacklo_epi8(lit[0], lit[2]);
        const __m256i blueGreenHigh = _mm256_unpackhi_epi8(lit[0], lit[2]);
        const __m256i redLow = _mm256_unpacklo_epi8(lit[1], zero),
                      redHigh = _mm256_unpackhi_epi8(lit[1], zero);
        const __m256i quarters[4] = {
            _mm256_unpacklo_epi16(blueGreenLow, redLow), _mm256_unpackhi_epi16(blueGreenLow, redLow),
            _mm256_unpacklo_epi16(blueGreenHigh, redHigh), _mm256_unpackhi_epi16(blueGreenHigh, redHigh)};
        auto* to = reinterpret_cast<__m128i*>(channels + i);
        for (int q = 0; q < 4; ++q) {
            _mm_store_si128(to + q, _mm256_castsi256_si128(quarters[q]));
            _mm_store_si128(to + 4 + q, _mm256_extracti128_si256(quarters[q], 1));
        }
    }
    // Eight pixels from one dword: lane i keeps bit 7 - i of each byte, and a
    // byte equal to its lane's mask is a lit channel. Byte 3 is 0 in both, so
    // the alpha comes out as FFh by itself.
    const __m256i lanes =
        _mm256_setr_epi32(0x808080, 0x404040, 0x202020, 0x101010, 0x080808, 0x040404, 0x020202, 0x010101);
    for (int byte = 0; byte < ShownBitRowBytes; ++byte) {
        const __m256i eight = _mm256_set1_epi32(static_cast<int>(channels[byte]));
        const __m256i pixels = _mm256_cmpeq_epi8(_mm256_and_si256(eight, lanes), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * byte), pixels);
    }
}

// All 12 rows of eight cells at once: four rows to a register, each row's
// 72 bits gathered in a 64-bit lane (the eighth cell's last 8 bits apart).
__attribute__((target("avx2"))) void
packGlyphRowsAvx2(const uint8_t* chars, const std::array<GlyphBits, 256>& glyphs, GlyphBitRows& out) {
    const __m256i byteSwap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5,
                                              4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    for (int group = 0; group < CellsPerRow / 8; ++group) {
        const uint8_t* groupChars = chars + 8 * group;
        __m256i rows[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
        for (int k = 0; k < 7; ++k) {
            const uint16_t* glyph = glyphs[groupChars[k]].data();
            const __m128i shift = _mm_cvtsi32_si128(55 - 9 * k);
            for (int q = 0; q < 3; ++q) {
                const __m256i bits =
                    _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(glyph + 4 * q)));
                rows[q] = _mm256_or_si256(rows[q], _mm256_sll_epi64(bits, shift));
            }
        }
        const uint16_t* last = glyphs[groupChars[7]].data();
        alignas(32) uint64_t high[GlyphRowsPerCell];
        for (int q = 0; q < 3; ++q) {
            const __m256i bits =
                _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(last + 4 * q)));
            rows[q] = _mm256_shuffle_epi8(_mm256_or_si256(rows[q], _mm256_srli_epi64(bits, 8)), byteSwap);
            _mm256_store_si256(reinterpret_cast<__m256i*>(high + 4 * q), rows[q]);
        }
        for (std::size_t r = 0; r < GlyphRowsPerCell; ++r) {
            store64(out[r].data() + 9 * group, high[r]);
            out[r][static_cast<std::size_t>(9 * group + 8)] = static_cast<uint8_t>(last[r]);
        }
    }
}

bool processorHasAvx2() { return processorRunsAvx2(); }
#endif

} // namespace

bool kernelRuns(RowKernel kernel) {
    switch (kernel) {
    case RowKernel::Portable:
        return true;
    case RowKernel::Avx2:
#if MIRAVELT_X86
        return processorHasAvx2();
#else
        return false;
#endif
    }
    return false;
}

RowKernel fastestKernel() { return kernelRuns(RowKernel::Avx2) ? RowKernel::Avx2 : RowKernel::Portable; }

void renderRow(const RowInput& row, uint32_t* out, RowKernel kernel) {
#if MIRAVELT_X86
    if (kernel == RowKernel::Avx2 && processorHasAvx2()) {
        renderRowAvx2(row, out);
        return;
    }
#endif
    (void)kernel;
    renderRowPortable(row, out);
}

} // namespace miravelt

namespace miravelt {

void packGlyphRows(const uint8_t* chars, const std::array<GlyphBits, 256>& glyphs, GlyphBitRows& out,
                   RowKernel kernel) {
#if MIRAVELT_X86
    if (kernel == RowKernel::Avx2 && processorHasAvx2()) {
        packGlyphRowsAvx2(chars, glyphs, out);
        return;
    }
#endif
    (void)kernel;
    packGlyphRowsPortable(chars, glyphs, out);
}

} // namespace miravelt
