// The in-place block operations on the largest block, 273 x 150 from bit 15
// of its first word (18 words a row), beside a memmove of the same rows in
// the same run. Each figure is one operation on all three planes; "ns/pixel"
// is the time per pixel of the block.

#include "block/block_boolean.h"
#include "block/block_rotate.h"
#include "block/block_scale.h"
#include "block/block_transpose.h"
#include "platform/machine.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

namespace {

using namespace miravelt;

constexpr int Left = 15, Top = 0, Width = 273, Height = 150;

struct TransformBench {
    Machine machine;
    BlockRect rect;
    TransformBench(int width, int height) {
        for (Plane p : AllPlanes) {
            auto bytes = machine.display.planeBytes(p);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>((i + 977 * static_cast<int>(p)) * 2654435761u >> 11);
        }
        const Point anchor{static_cast<int16_t>(Left), static_cast<int16_t>(Top + height - 1)};
        const Point cursor{static_cast<int16_t>(Left + width - 1), static_cast<int16_t>(Top)};
        rect = normaliseBlock(anchor, cursor, RowRange{0, CanvasHeight - 1}).rect;
    }
};

void perPixel(benchmark::State& state, int pixels) {
    state.counters["ns/pixel"] =
        benchmark::Counter(static_cast<double>(pixels),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runOperation(benchmark::State& state, int width, int height,
                  const std::function<bool(DisplayMemory&, const BlockRect&)>& operation) {
    TransformBench b(width, height);
    for (auto _ : state) {
        operation(b.machine.display, b.rect);
        benchmark::ClobberMemory();
    }
    perPixel(state, width * height);
}

// The baseline: each of the block's 150 rows of 18 words moved onto the row
// above it with memmove, in all three planes.
void BM_MemmoveBlockRows(benchmark::State& state) {
    TransformBench b(Width, Height);
    const int rowByte = b.rect.topLeftOffset % RowBytes, bytes = 2 * b.rect.widthWords;
    for (auto _ : state) {
        for (Plane p : AllPlanes) {
            uint8_t* plane = b.machine.display.planeBytes(p).data();
            for (int y = 0; y < Height; ++y)
                std::memmove(plane + y * RowBytes + rowByte, plane + (y + 1) * RowBytes + rowByte,
                             static_cast<std::size_t>(bytes));
        }
        benchmark::ClobberMemory();
    }
    perPixel(state, Width * Height);
}
BENCHMARK(BM_MemmoveBlockRows);

void BM_ScrollLeft(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return scrollBlock(d, r, ScrollDirection::Left); });
}
void BM_ScrollRight(benchmark::State& s) {
    runOperation(s, Width, Height,
                 [](auto& d, auto& r) { return scrollBlock(d, r, ScrollDirection::Right); });
}
void BM_ScrollUp(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return scrollBlock(d, r, ScrollDirection::Up); });
}
void BM_ScrollDown(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return scrollBlock(d, r, ScrollDirection::Down); });
}
void BM_MirrorVertical(benchmark::State& s) { runOperation(s, Width, Height, mirrorVertical); }
// And with blue and Or and Xor with yellow: the planes each needs.
void BM_AndBlue(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return combineBlock(d, r, BooleanOp::And, 1); });
}
void BM_OrYellow(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return combineBlock(d, r, BooleanOp::Or, 6); });
}
void BM_XorWhite(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return combineBlock(d, r, BooleanOp::Xor, 7); });
}
void BM_ReplaceColor(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return replaceColor(d, r, 5, 2); });
}
BENCHMARK(BM_ScrollLeft);
BENCHMARK(BM_ScrollRight);
BENCHMARK(BM_ScrollUp);
BENCHMARK(BM_ScrollDown);
BENCHMARK(BM_MirrorVertical);
BENCHMARK(BM_AndBlue);
BENCHMARK(BM_OrYellow);
BENCHMARK(BM_XorWhite);
BENCHMARK(BM_ReplaceColor);

// The word-level operations, each with the BMI2 and AVX2 kernel the program
// uses where the processor has both and with the portable one: Scale on the
// largest even block, Clockwise on the largest square of that height.
template <WordKernel Kernel> void BM_MirrorHorizontal(benchmark::State& s) {
    runOperation(s, Width, Height, [](auto& d, auto& r) { return mirrorHorizontalWith(d, r, Kernel); });
}
template <WordKernel Kernel> void BM_Enlarge(benchmark::State& s) {
    runOperation(s, Width - 1, Height, [](auto& d, auto& r) { return enlargeBlockWith(d, r, Kernel); });
}
template <WordKernel Kernel> void BM_Shrink(benchmark::State& s) {
    runOperation(s, Width - 1, Height, [](auto& d, auto& r) { return shrinkBlockWith(d, r, Kernel); });
}
template <WordKernel Kernel> void BM_Clockwise(benchmark::State& s) {
    runOperation(s, Height, Height, [](auto& d, auto& r) { return rotateClockwiseWith(d, r, Kernel); });
}
BENCHMARK(BM_MirrorHorizontal<WordKernel::Bmi2>)->Name("BM_MirrorHorizontal");
BENCHMARK(BM_Enlarge<WordKernel::Bmi2>)->Name("BM_Enlarge");
BENCHMARK(BM_Shrink<WordKernel::Bmi2>)->Name("BM_Shrink");
BENCHMARK(BM_Clockwise<WordKernel::Bmi2>)->Name("BM_Clockwise");
BENCHMARK(BM_MirrorHorizontal<WordKernel::Portable>)->Name("BM_MirrorHorizontal_Portable");
BENCHMARK(BM_Enlarge<WordKernel::Portable>)->Name("BM_Enlarge_Portable");
BENCHMARK(BM_Shrink<WordKernel::Portable>)->Name("BM_Shrink_Portable");
BENCHMARK(BM_Clockwise<WordKernel::Portable>)->Name("BM_Clockwise_Portable");

} // namespace
