/*
 * Encodes the three planes as run-length records and walks such records back, always through a
 * small chunk, so that a file on disk and one in memory share the same code. One walker does all
 * the reading: checking gives it callbacks that do nothing, applying gives it callbacks that
 * store, so both accept exactly the same files. Since applying changes planes as it goes, a caller
 * that wants all or nothing checks first and then applies with a second reader or a rewound
 * source. The writer holds back its last partial chunk until finish().
 */
#include "files/picture_format.h"

#include <algorithm>

namespace miravelt {

namespace {

// Words are compared as they lie in memory: equal bytes are equal words,
// whatever the byte order of the host.
uint16_t rawWord(const uint8_t* plane, int k) {
    uint16_t w;
    std::memcpy(&w, plane + 2 * k, 2);
    return w;
}

// The words A A A B C C become repeat 3 of A, literal B, repeat 2 of C. Looking one word ahead
// reads word N when p is N - 1, so the plane must hold that word although it is not stored.
void encodePlane(const uint8_t* plane, ChunkWriter& out) {
    constexpr int N = PictureWords;
    int p = 0;
    while (p < N) {
        const uint16_t first = rawWord(plane, p);
        if (first == rawWord(plane, p + 1)) {
            // A repeat of every word equal to this one, up to the plane's last stored word.
            int n = 1;
            while (p + n < N && rawWord(plane, p + n) == first) ++n;
            out.putCount(static_cast<uint16_t>(n));
            out.putBytes(plane + 2 * p, 2);
            p += n;
        } else {
            // Literal words up to the first one that begins a pair of equal words.
            int n = 1;
            while (p + n < N && rawWord(plane, p + n) != rawWord(plane, p + n + 1)) ++n;
            // N is below 8000h, so the top bit is free to mark a literal: five words give the head
            // 8005h.
            out.putCount(static_cast<uint16_t>(LiteralRecord + n));
            out.putBytes(plane + 2 * p, 2 * static_cast<std::size_t>(n));
            p += n;
        }
    }
}

// Walks the records of the three streams; repeat(plane, q, n, value) and
// literal(plane, q, bytes, count) store what they are given, word q on.
template <class Repeat, class Literal>
PictureCheck walkPicture(ChunkReader& in, Repeat repeat, Literal literal) {
    // q counts the words covered so far in this plane and starts again at 0 for the next, so a
    // record cannot run from one plane into another.
    for (int plane = 0; plane < 3; ++plane) {
        int q = 0;
        while (q < PictureWords) {
            uint16_t head = 0;
            if (!in.takeWord(head)) return PictureCheck::EndsEarly;
            const bool isLiteral = head & LiteralRecord;
            const int n = head & ~LiteralRecord;
            if (n == 0) return PictureCheck::EmptyRecord;
            // This bound keeps both callbacks inside the plane: with q at 13,790 nine words are
            // left, and a count of 10 is refused before anything of the record is stored.
            if (n > PictureWords - q) return PictureCheck::RecordTooLong;
            if (isLiteral) {
                // Counted in bytes, not words, because the reader may hand over a piece that ends
                // in the middle of a word.
                std::size_t at = 2 * static_cast<std::size_t>(q);
                const bool whole = in.takeBytes(2 * static_cast<std::size_t>(n),
                                                [&](const uint8_t* bytes, std::size_t count) {
                                                    literal(plane, at, bytes, count);
                                                    at += count;
                                                });
                if (!whole) return PictureCheck::EndsEarly;
            } else {
                uint16_t value = 0;
                if (!in.takeWord(value)) return PictureCheck::EndsEarly;
                repeat(plane, q, n, value);
            }
            q += n;
        }
    }
    return PictureCheck::Complete;
}

template <bool Xor> PictureCheck storePicture(ChunkReader& in, const PicturePlanes& planes) {
    return walkPicture(
        in,
        [&](int plane, int q, int n, uint16_t value) {
            if (value == 0) return; // ORing or XORing nothing
            // Split by value, low byte first, so the result in the plane does not depend on the
            // byte order of the host.
            const uint8_t lo = static_cast<uint8_t>(value), hi = static_cast<uint8_t>(value >> 8);
            uint8_t* d = planes[static_cast<std::size_t>(plane)].data() + 2 * q;
            for (int i = 0; i < n; ++i, d += 2) {
                if constexpr (Xor) {
                    d[0] ^= lo;
                    d[1] ^= hi;
                } else {
                    d[0] |= lo;
                    d[1] |= hi;
                }
            }
        },
        [&](int plane, std::size_t at, const uint8_t* bytes, std::size_t count) {
            // Byte by byte is word by word: both sides are stored low byte first.
            uint8_t* d = planes[static_cast<std::size_t>(plane)].data() + at;
            for (std::size_t i = 0; i < count; ++i) {
                if constexpr (Xor)
                    d[i] ^= bytes[i];
                else
                    d[i] |= bytes[i];
            }
        });
}

} // namespace

// With 4,600 of 4,608 bytes used, 20 new bytes go in as 8, a hand-over, and 12 at the front of the
// emptied chunk. The chunk must hold at least one byte, or the loop would not advance.
void ChunkWriter::putBytes(const uint8_t* bytes, std::size_t count) {
    while (count > 0 && !failed_) {
        const std::size_t piece = std::min(count, chunk_.size() - used_);
        std::memcpy(chunk_.data() + used_, bytes, piece);
        used_ += piece;
        bytes += piece;
        count -= piece;
        if (used_ == chunk_.size()) flushFull();
    }
}

// Nothing is handed over when the chunk is empty or after a failure. The chunk counts as empty
// afterwards either way, so bytes that failed are not offered again.
void ChunkWriter::flushFull() {
    if (!failed_ && used_ > 0 && !flush_(chunk_.first(used_))) failed_ = true;
    used_ = 0;
}

bool ChunkWriter::finish() {
    flushFull();
    return !failed_;
}

bool ChunkReader::refill(std::size_t atLeast) {
    // What is left of the chunk (at most one byte of a word) moves to its front.
    const std::size_t left = end_ - at_;
    std::memmove(chunk_.data(), chunk_.data() + at_, left);
    at_ = 0;
    end_ = left;
    // A fill may give less than was asked, even a single byte, so a word can need more than one
    // call. The chunk must have room for atLeast bytes.
    while (end_ < atLeast) {
        const std::size_t got = fill_(chunk_.subspan(end_));
        if (got == 0) return false;
        end_ += got;
    }
    return true;
}

// Leaves the last bytes in the writer: the caller must call finish() to hand them on and learn
// whether all went well.
void encodePicture(const ConstPicturePlanes& planes, ChunkWriter& out) {
    for (const auto& plane : planes) encodePlane(plane.data(), out);
}

PictureCheck checkPicture(ChunkReader& in) {
    return walkPicture(
        in, [](int, int, int, uint16_t) {}, [](int, std::size_t, const uint8_t*, std::size_t) {});
}

PictureCheck applyPicture(ChunkReader& in, const PicturePlanes& planes, LoadMode mode) {
    return mode == LoadMode::Invert ? storePicture<true>(in, planes) : storePicture<false>(in, planes);
}

std::vector<uint8_t> encodePictureBytes(const ConstPicturePlanes& planes) {
    std::vector<uint8_t> file;
    std::array<uint8_t, TransferChunkBytes> chunk{};
    ChunkWriter out(chunk, [&](std::span<const uint8_t> bytes) {
        file.insert(file.end(), bytes.begin(), bytes.end());
        return true;
    });
    encodePicture(planes, out);
    // Without this the bytes since the last full chunk would be missing. The result can be
    // ignored, as this hand-over always returns true.
    out.finish();
    return file;
}

ChunkReader memoryReader(std::span<const uint8_t> file, std::span<uint8_t> chunk) {
    // The position lives in the closure, so each reader made here starts at byte 0. Both file and
    // chunk are only referred to and must outlive the reader.
    return ChunkReader(chunk, [file, at = std::size_t{0}](std::span<uint8_t> into) mutable {
        const std::size_t n = std::min(into.size(), file.size() - at);
        if (n != 0) std::memcpy(into.data(), file.data() + at, n); // an empty file has no data pointer
        at += n;
        return n;
    });
}

PictureCheck checkPictureBytes(std::span<const uint8_t> file) {
    std::array<uint8_t, TransferChunkBytes> chunk{};
    ChunkReader check = memoryReader(file, chunk);
    return checkPicture(check);
}

PictureCheck decodePictureBytes(std::span<const uint8_t> file, const PicturePlanes& planes) {
    if (const PictureCheck c = checkPictureBytes(file); c != PictureCheck::Complete) return c;
    // Reached only after the check, so a refused file leaves the planes alone. The fill covers
    // word N too, which no record stores.
    for (const auto& plane : planes) std::fill(plane.begin(), plane.end(), uint8_t{0});
    // A new reader is needed because the check has used up its own.
    std::array<uint8_t, TransferChunkBytes> chunk{};
    ChunkReader apply = memoryReader(file, chunk);
    return applyPicture(apply, planes, LoadMode::Replace);
}

} // namespace miravelt
