#include "platform/host/deflated_png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <zlib.h>

namespace miravelt {

namespace {

// zlib's memory for Runs, each fresh page of which costs more than a
// millisecond's thousandth to touch in a short run: a window of 8 KB and
// blocks of 4,096 symbols (memory level 6), for files within one per cent of
// the largest settings' (32 KB, 16,384). Lines go to zlib 8 KB at a time.
constexpr int RunsWindowBits = 13;
constexpr int RunsMemoryLevel = 6;
constexpr std::size_t BatchBytes = 8u << 10;

enum Filter : uint8_t { FilterNone = 0, FilterSub = 1, FilterUp = 2, FilterAverage = 3, FilterPaeth = 4 };

int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row `row` filtered into `out`; `above` is the row above, zeros for the first; `step` the bytes a pixel.
void filterRow(Filter filter, const uint8_t* row, const uint8_t* above, std::size_t bytes, std::size_t step,
               uint8_t* out) {
    for (std::size_t i = 0; i < bytes; ++i) {
        const int x = row[i], a = i >= step ? row[i - step] : 0, b = above[i],
                  c = i >= step ? above[i - step] : 0;
        int predicted = 0;
        switch (filter) {
        case FilterNone:
            break;
        case FilterSub:
            predicted = a;
            break;
        case FilterUp:
            predicted = b;
            break;
        case FilterAverage:
            predicted = (a + b) / 2;
            break;
        case FilterPaeth:
            predicted = paeth(a, b, c);
            break;
        }
        out[i] = static_cast<uint8_t>(x - predicted);
    }
}

uint64_t signedSum(const uint8_t* bytes, std::size_t n) {
    uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeDeflatedPng(const PngLayout& layout, std::span<const uint8_t> rows,
                                                      std::span<const uint32_t> rowOf, PngFilters filters,
                                                      PngCompression compression) {
    if (!pngLayoutIsWritable(layout) || !pngRowsAreGiven(layout, rows, rowOf)) return {};
    const std::size_t rowBytes = pngRowBytes(layout);
    const auto height = static_cast<std::size_t>(layout.height);
    const std::size_t lineBytes = rowBytes + 1;
    const std::size_t step =
        std::max<std::size_t>(1, (layout.kind == PngColorType::Rgb ? 3 : 1) * layout.bitDepth / 8);

    z_stream z{};
    const bool runs = compression == PngCompression::Runs;
    const int strategy = runs ? Z_RLE : filters == PngFilters::None ? Z_DEFAULT_STRATEGY : Z_FILTERED;
    if (deflateInit2(&z, runs ? 1 : Z_DEFAULT_COMPRESSION, Z_DEFLATED, runs ? RunsWindowBits : 15,
                     runs ? RunsMemoryLevel : 8, strategy) != Z_OK)
        return {};
    // Room for the largest stream, of which only the pages written are touched.
    const std::size_t bound = deflateBound(&z, static_cast<uLong>(lineBytes * height));
    const std::unique_ptr<uint8_t[]> room(new (std::nothrow) uint8_t[bound]);
    const std::unique_ptr<uint8_t[]> batch(new (std::nothrow) uint8_t[std::max(lineBytes, BatchBytes)]);
    // The row above, zeros for the first; and each filter's line when one is chosen.
    const std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[rowBytes]());
    const bool choosing = filters == PngFilters::EachChosen;
    const std::unique_ptr<uint8_t[]> tried(new (std::nothrow) uint8_t[choosing ? 5 * rowBytes : 1]);
    if (!room || !batch || !zeros || !tried) {
        deflateEnd(&z);
        return {};
    }
    z.next_out = room.get();
    z.avail_out = static_cast<uInt>(bound);
    const std::size_t batchBytes = std::max(lineBytes, BatchBytes / lineBytes * lineBytes);
    std::size_t filled = 0;
    bool ok = true;
    auto give = [&](int flush) {
        z.next_in = batch.get();
        z.avail_in = static_cast<uInt>(filled);
        ok = ok && deflate(&z, flush) == (flush == Z_FINISH ? Z_STREAM_END : Z_OK);
        filled = 0;
    };

    const uint8_t* above = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows.data() + rowBytes * (rowOf.empty() ? y : rowOf[y]);
        if (filled + lineBytes > batchBytes) give(Z_NO_FLUSH);
        uint8_t* line = batch.get() + filled;
        const uint8_t* prior = above ? above : zeros.get();
        switch (filters) {
        case PngFilters::None:
            line[0] = FilterNone;
            std::memcpy(line + 1, row, rowBytes);
            break;
        case PngFilters::RepeatsUp: {
            const bool repeats = above && (above == row || std::memcmp(above, row, rowBytes) == 0);
            const bool oneByte = rowBytes < 2 || std::memcmp(row, row + 1, rowBytes - 1) == 0;
            line[0] = repeats && !oneByte ? FilterUp : FilterNone;
            if (line[0] == FilterUp)
                std::memset(line + 1, 0, rowBytes);
            else
                std::memcpy(line + 1, row, rowBytes);
            break;
        }
        case PngFilters::Sub:
            line[0] = FilterSub;
            filterRow(FilterSub, row, prior, rowBytes, step, line + 1);
            break;
        case PngFilters::EachChosen: {
            // The first of the least sums, in the order of the filters' numbers.
            uint64_t least = 0;
            int chosen = 0;
            for (int f = 0; f < 5; ++f) {
                uint8_t* out = tried.get() + rowBytes * static_cast<std::size_t>(f);
                filterRow(static_cast<Filter>(f), row, prior, rowBytes, step, out);
                const uint64_t sum = signedSum(out, rowBytes);
                if (f == 0 || sum < least) least = sum, chosen = f;
            }
            line[0] = static_cast<uint8_t>(chosen);
            std::memcpy(line + 1, tried.get() + rowBytes * static_cast<std::size_t>(chosen), rowBytes);
            break;
        }
        }
        filled += lineBytes;
        above = row;
    }
    give(Z_FINISH);
    deflateEnd(&z);
    if (!ok) return {};
    return pngFileOf(layout, std::span<const uint8_t>(room.get(), z.total_out));
}

} // namespace miravelt
