#pragma once
// A check of what must always hold, for debug builds and the sanitizer and
// fuzz builds (MIRAVELT_CHECKS): a broken one names itself on standard error
// and aborts, so that the fault shows where it arose. Compiled out in Release.

#if !defined(NDEBUG) || defined(MIRAVELT_CHECKS)
#include <cstdio>
#include <cstdlib>
#define MIRAVELT_DEBUG_CHECK(condition, what)                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, what, #condition);    \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
#else
#define MIRAVELT_DEBUG_CHECK(condition, what) ((void)0)
#endif
