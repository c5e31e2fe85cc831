// The word kernels write the words of a block's rows and not one byte beside
// them: a block whose first row begins, or whose last row ends, at the edge
// of a page that may only be read is worked on as anywhere else. (Their
// pixels are checked against each operation's rule in block_transform_tests.)

#if __has_include(<sys/mman.h>)

#include "block/block_rotate.h"
#include "block/block_scale.h"
#include "block/block_transpose.h"
#include "display/block_rect.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace miravelt {
namespace {

enum class Guard { Before, After };

// Display memory on pages of its own, placed so that byte `edge` of the blue
// plane window begins a page: once locked, the page before that byte
// (Guard::Before) or the page from it (Guard::After) may only be read.
class GuardedDisplay {
  public:
    GuardedDisplay(int edge, Guard guard) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        size_ = (DisplayMemoryBytes / page + 4) * page;
        region_ = static_cast<uint8_t*>(
            mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (region_ == MAP_FAILED) region_ = nullptr;
        if (region_ == nullptr) return;
        uint8_t* base = region_ + page + (page - static_cast<std::size_t>(edge) % page) % page;
        std::mt19937 random(static_cast<unsigned>(edge));
        for (std::size_t i = 0; i < DisplayMemoryBytes; ++i) base[i] = static_cast<uint8_t>(random());
        display_.emplace(std::span<uint8_t>(base, DisplayMemoryBytes));
        guarded_ = base + edge - (guard == Guard::Before ? page : 0);
        page_ = page;
    }
    ~GuardedDisplay() {
        if (region_ != nullptr) munmap(region_, size_);
    }
    GuardedDisplay(const GuardedDisplay&) = delete;
    GuardedDisplay& operator=(const GuardedDisplay&) = delete;

    bool lock() { return region_ != nullptr && mprotect(guarded_, page_, PROT_READ) == 0; }
    DisplayMemory& display() { return *display_; }

  private:
    uint8_t* region_ = nullptr;
    std::size_t size_ = 0, page_ = 0;
    uint8_t* guarded_ = nullptr;
    std::optional<DisplayMemory> display_;
};

struct Box {
    int x0, y0, w, h;
};

using Operation = std::function<bool(DisplayMemory&, const BlockRect&, WordKernel)>;

struct GuardCase {
    const char* name;
    Operation operation;
    // Narrow rows (the pieces of one vector), a few whole vectors, the whole
    // row, and blocks at the top of the window, at every kind of edge.
    std::vector<Box> boxes;
};

TEST(WordKernels, WriteNoByteBesideTheBlock) {
    const std::vector<GuardCase> cases = {
        {"Horizontal",
         mirrorHorizontalWith,
         {{0, 0, 1, 1},
          {15, 0, 2, 3},
          {7, 5, 40, 2},
          {3, 9, 70, 4},
          {9, 1, 130, 3},
          {15, 2, 273, 2},
          {0, 0, 720, 3},
          {100, 7, 500, 1},
          {704, 3, 16, 2}}},
        {"Enlarge",
         enlargeBlockWith,
         {{0, 0, 2, 2},
          {1, 2, 16, 4},
          {6, 0, 60, 2},
          {13, 4, 130, 2},
          {15, 0, 272, 6},
          {0, 0, 720, 2},
          {705, 10, 14, 4}}},
        {"Shrink",
         shrinkBlockWith,
         {{0, 0, 2, 2},
          {1, 2, 16, 4},
          {6, 0, 60, 2},
          {13, 4, 130, 2},
          {15, 0, 272, 6},
          {0, 0, 720, 2},
          {705, 10, 14, 4}}},
        {"Clockwise",
         rotateClockwiseWith,
         {{0, 0, 1, 1},
          {3, 0, 5, 5},
          {11, 4, 40, 40},
          {2, 1, 130, 130},
          {15, 1, 150, 150},
          {0, 0, 300, 300},
          {700, 2, 17, 17}}},
    };
    for (WordKernel kernel : {WordKernel::Portable, WordKernel::Avx2}) {
        if (!wordKernelRuns(kernel)) continue;
        for (const GuardCase& c : cases)
            for (const Box& b : c.boxes)
                for (Guard guard : {Guard::Before, Guard::After}) {
                    const int x1 = b.x0 + b.w - 1, y1 = b.y0 + b.h - 1;
                    const int edge = guard == Guard::Before ? b.y0 * RowBytes + 2 * (b.x0 >> 4)
                                                            : y1 * RowBytes + 2 * (x1 >> 4) + 2;
                    SCOPED_TRACE(std::string(c.name) +
                                 (kernel == WordKernel::Avx2 ? " AVX2 " : " portable ") +
                                 std::to_string(b.w) + "x" + std::to_string(b.h) + " at " +
                                 std::to_string(b.x0) + "," + std::to_string(b.y0) +
                                 (guard == Guard::Before ? ", page before" : ", page after"));
                    GuardedDisplay memory(edge, guard);
                    ASSERT_TRUE(memory.lock());
                    const Point anchor{static_cast<int16_t>(b.x0), static_cast<int16_t>(y1)};
                    const Point cursor{static_cast<int16_t>(x1), static_cast<int16_t>(b.y0)};
                    const BlockRect rect = normaliseBlock(anchor, cursor, RowRange{0, CanvasHeight - 1}).rect;
                    EXPECT_TRUE(c.operation(memory.display(), rect, kernel));
                }
    }
}

} // namespace
} // namespace miravelt

#endif
