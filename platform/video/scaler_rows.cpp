#include "platform/video/scaler_rows.h"

#if MIRAVELT_SCALER_AVX2

#include <immintrin.h>

namespace miravelt {

namespace {

#define MIRAVELT_SCALER_INLINE __attribute__((target("avx2"), always_inline)) inline

MIRAVELT_SCALER_INLINE __m256i loadPixels(const uint32_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The pixels at the lanes' places from `from` on.
MIRAVELT_SCALER_INLINE __m256i gathered(const uint32_t* from, const uint8_t* lanes) {
    const __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lanes)));
    return _mm256_permutevar8x32_epi32(loadPixels(from), index);
}

MIRAVELT_SCALER_INLINE __m256i mixedHalf(__m256i x, __m256i y, __m256i w) {
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, keep), _mm256_mullo_epi16(y, w)), 8);
}

// Each channel of a and b mixed, (a * (256 - w) + b * w) >> 8 (which never
// passes 16 bits), with the weights of the pixels of the unpacked halves as
// 16-bit lanes; the alpha FFh.
MIRAVELT_SCALER_INLINE __m256i mixed(__m256i a, __m256i b, __m256i weightLow, __m256i weightHigh) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = mixedHalf(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), weightLow);
    const __m256i high = mixedHalf(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), weightHigh);
    return _mm256_or_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

} // namespace

__attribute__((target("avx2"))) void scaleGroupAvx2(const uint32_t* screenRow, const ColumnGroup& group,
                                                    uint32_t* out) {
    const __m256i a = gathered(screenRow + group.a, group.aLane);
    if (!group.blends) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), a);
        return;
    }
    const __m256i b = gathered(screenRow + group.b, group.bLane);
    // Each lane's weight in both halves of its dword, then twice over: the
    // unpacked low halves hold pixels 0, 1 (4, 5), the high ones 2, 3 (6, 7).
    const __m256i w = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group.weight)));
    const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    const __m256i blended = mixed(a, b, _mm256_unpacklo_epi32(both, both), _mm256_unpackhi_epi32(both, both));
    // A lane of weight 0 is its pixel as it is.
    const __m256i plain = _mm256_cmpeq_epi32(w, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(blended, a, plain));
}

__attribute__((target("avx2"))) int blendRowsAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b, int n,
                                                  uint32_t weight) {
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
    int x = 0;
    for (; x + 8 <= n; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            mixed(loadPixels(a + x), loadPixels(b + x), w, w));
    return x;
}

} // namespace miravelt

#endif
