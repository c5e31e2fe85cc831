/*
 * Asks the processor through CPUID which instructions it has, and the system through XCR0 whether
 * it keeps the wide registers. The wider x86-64-v3 question builds on the AVX2 one, and each
 * answer is worked out once and then kept. On other architectures both answers are no.
 */
#include "platform/video/processor_avx2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace miravelt {

namespace {

bool askProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // The system saves the vector registers (OSXSAVE, then XCR0's SSE and AVX state).
    constexpr unsigned OsSaves = 1u << 27, HasAvx = 1u << 28;
    // This test must come before xgetbv, which is an invalid instruction while OSXSAVE is clear.
    if ((c & OsSaves) == 0 || (c & HasAvx) == 0) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    // Mask 6 is bits 1 and 2, and both must be set: a value of 3 has SSE state without AVX and
    // fails.
    if ((low & 6u) != 6u) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned HasAvx2 = 1u << 5;
    return (b & HasAvx2) != 0;
#else
    return false;
#endif
}

bool askForX86_64V3() {
#if defined(__x86_64__) || defined(__i386__)
    // Covers AVX2 and the saved registers, so the masks below leave them out.
    if (!askProcessor()) return false;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // SSE3, SSSE3, FMA, CMPXCHG16B, SSE4.1, SSE4.2, MOVBE, POPCNT, XSAVE, F16C.
    constexpr unsigned Leaf1 = 1u << 0 | 1u << 9 | 1u << 12 | 1u << 13 | 1u << 19 | 1u << 20 | 1u << 22 |
                               1u << 23 | 1u << 26 | 1u << 29;
    if ((c & Leaf1) != Leaf1) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned Bmi1 = 1u << 3, Bmi2 = 1u << 8;
    if ((b & (Bmi1 | Bmi2)) != (Bmi1 | Bmi2)) return false;
    // LAHF and SAHF in 64-bit mode, LZCNT.
    if (!__get_cpuid(0x80000001, &a, &b, &c, &d)) return false;
    constexpr unsigned Extended = 1u << 0 | 1u << 5;
    return (c & Extended) == Extended;
#else
    return false;
#endif
}

} // namespace

bool processorRunsX86_64V3() {
    // A static local is initialised on the first call only, even when several threads arrive
    // together.
    static const bool runs = askForX86_64V3();
    return runs;
}

bool processorRunsAvx2() {
    static const bool runs = askProcessor();
    return runs;
}

} // namespace miravelt
