/*
 * Builds one shared kernel body twice, as portable code and, on x86, as code for BMI2 and AVX2,
 * and picks between them at run time. Each public function handles one plane and goes through the
 * dispatch macro, which asks useFast. A request for Bmi2 on a processor without it falls back to
 * the portable copy, so callers may pass either value.
 */
#include "block/word_kernels.h"

#include <array>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#define MIRAVELT_WORDS_X86 1
#include <immintrin.h>
#endif

namespace miravelt {

namespace {

// Each byte with its bits in the opposite order.
constexpr std::array<uint8_t, 256> ByteReversed = [] {
    // Bit b moves to bit 7 - b: 0x13 becomes 0xC8.
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v & (1 << b)) t[static_cast<std::size_t>(v)] |= static_cast<uint8_t>(0x80u >> b);
    return t;
}();

// Each bit of a byte twice, the byte's top bit in the result's top two.
constexpr std::array<uint16_t, 256> SpreadTable = [] {
    // Bit b fills bits 2b and 2b + 1: 0x05 becomes 0x0033.
    std::array<uint16_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v & (1 << b)) t[static_cast<std::size_t>(v)] |= static_cast<uint16_t>(3u << (2 * b));
    return t;
}();

// Each pair of bits of a byte as one bit, set where either is: a nibble.
constexpr std::array<uint8_t, 256> GatherTable = [] {
    // Pair b covers bits 2b and 2b + 1: 0x09 has a bit in pairs 0 and 1 and gives 0x3.
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 4; ++b)
            if (v & (3 << (2 * b))) t[static_cast<std::size_t>(v)] |= static_cast<uint8_t>(1u << b);
    return t;
}();

namespace portable {
// The namespace keeps this copy's names apart from the other's, and the #undef lets the switch be
// set again for the second include.
#define MIRAVELT_WORDS_BMI2 0
#include "block/word_kernels_body.inc"
#undef MIRAVELT_WORDS_BMI2
} // namespace portable

#if MIRAVELT_WORDS_X86
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("bmi2,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("bmi2,avx2")
#endif
namespace fast {
// The target options are in force only around this copy, so code outside it does not require these
// instructions.
#define MIRAVELT_WORDS_BMI2 1
#include "block/word_kernels_body.inc"
#undef MIRAVELT_WORDS_BMI2
} // namespace fast
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool processorHasBmi2() {
    // Both features are needed because the copy is compiled for both. The static keeps the answer
    // after the first call.
    static const bool has = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2");
    return has;
}
#endif

bool useFast(WordKernel kernel) {
#if MIRAVELT_WORDS_X86
    return kernel == WordKernel::Bmi2 && processorHasBmi2();
#else
    (void)kernel;
    return false;
#endif
}

} // namespace

// Portable is tested by itself because useFast is false for it.
bool wordKernelRuns(WordKernel kernel) { return kernel == WordKernel::Portable || useFast(kernel); }

WordKernel fastestWordKernel() {
    return wordKernelRuns(WordKernel::Bmi2) ? WordKernel::Bmi2 : WordKernel::Portable;
}

#if MIRAVELT_WORDS_X86
// Relies on a parameter named kernel and returns from the enclosing function, so it fits only void
// functions, as their last statement.
#define MIRAVELT_WORDS_DISPATCH(call)                                                                        \
    if (useFast(kernel)) {                                                                                   \
        fast::call;                                                                                          \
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
// The span's width plays no part: one 20 wide and 100 high turns 100 columns, and the caller must
// know that they fit.
void turnPlaneClockwise(uint8_t* plane, const BlockSpan& span, WordKernel kernel) {
    MIRAVELT_WORDS_DISPATCH(turnClockwise(plane, span));
}

} // namespace miravelt
