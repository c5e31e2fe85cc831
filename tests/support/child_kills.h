#pragma once
// The tests that fork a child to kill it midway are skipped where there are
// no processes: the core's unit tests built with Emscripten, run by node.

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define MIRAVELT_SKIP_WITHOUT_CHILD_PROCESSES()                                                              \
    GTEST_SKIP() << "node gives a WebAssembly program no child processes to kill"
#else
#define MIRAVELT_SKIP_WITHOUT_CHILD_PROCESSES() static_cast<void>(0)
#endif
