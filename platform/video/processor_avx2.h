#pragma once
// Whether the processor and the system run AVX2, asked of the processor the
// first time the answer is wanted (never at start: a run that draws nothing
// pays nothing for it, where a virtual machine makes each question cost).

namespace miravelt {

bool processorRunsAvx2();

} // namespace miravelt
