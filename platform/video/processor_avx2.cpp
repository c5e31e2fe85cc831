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
    if ((c & OsSaves) == 0 || (c & HasAvx) == 0) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6u) != 6u) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned HasAvx2 = 1u << 5;
    return (b & HasAvx2) != 0;
#else
    return false;
#endif
}

} // namespace

bool processorRunsAvx2() {
    static const bool runs = askProcessor();
    return runs;
}

} // namespace miravelt
