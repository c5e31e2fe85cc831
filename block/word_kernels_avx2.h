#pragma once
// The horizontal mirror, Enlarge, Shrink and Clockwise on vectors of 16 plane
// words, for processors with AVX2; word_kernels.cpp calls them only where the
// processor has it. Each writes the words of the block's rows and no byte
// beside them.

#include "display/block_span.h"

#include <cstdint>

#if defined(__x86_64__)
#define MIRAVELT_WORD_KERNELS_AVX2 1

namespace miravelt::avx2 {

bool processorHasAvx2();
void mirrorRows(uint8_t* plane, const BlockSpan& s);
void enlargeRows(uint8_t* plane, const BlockSpan& s);
void shrinkRows(uint8_t* plane, const BlockSpan& s);
void turnClockwise(uint8_t* plane, const BlockSpan& s);

} // namespace miravelt::avx2

#endif
