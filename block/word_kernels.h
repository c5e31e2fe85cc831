#pragma once
// The word-level bodies of the horizontal mirror, Enlarge, Shrink and
// Clockwise: each row of a block read into words once, worked on 16 words
// at a time, and written back under the block's edge masks. Two ways that
// give the same pixels: portable code with small tables (any machine), and
// code built for BMI2 and AVX2 (chosen at run time where the processor has both).

#include "display/block_span.h"

#include <cstdint>

namespace miravelt {

enum class WordKernel : uint8_t { Portable, Bmi2 };

bool wordKernelRuns(WordKernel kernel);
// The fastest way this processor runs.
WordKernel fastestWordKernel();

// The operations on one plane of a span that spanOnCanvas made; the callers
// check the shape rules first (an even block for Scale, a square on the
// Canvas for Clockwise).
void mirrorRowsOfPlane(uint8_t* plane, const BlockSpan& span, WordKernel kernel);
void enlargePlane(uint8_t* plane, const BlockSpan& span, WordKernel kernel);
void shrinkPlane(uint8_t* plane, const BlockSpan& span, WordKernel kernel);
// The square of the span's height from its left column.
void turnPlaneClockwise(uint8_t* plane, const BlockSpan& span, WordKernel kernel);

} // namespace miravelt
