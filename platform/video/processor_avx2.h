#pragma once
// Whether the processor and the system run AVX2, asked of the processor the
// first time the answer is wanted (never at start: a run that draws nothing
// pays nothing for it, where a virtual machine makes each question cost).

namespace miravelt {

bool processorRunsAvx2();
// Whether it runs all of x86-64-v3: AVX2 with BMI1, BMI2, LZCNT, FMA, F16C, MOVBE and the rest.
bool processorRunsX86_64V3();

} // namespace miravelt
