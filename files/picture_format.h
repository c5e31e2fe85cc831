#pragma once
// The picture file: a run-length code over the words of the three bit
// planes exactly as they lie in display memory.
//
//   blue stream | red stream | green stream        no header, separator or trailer
//
// Each stream covers plane words 0 to N - 1 (N = 13,799: every word of the
// 300 rows but the last, the unshown word 45 of row 299), in records:
//
//   first word            followed by   meaning
//   n        (1 to N)     one word v    repeat: the next n plane words all equal v
//   8000h + n (1 to N)    n words       literal: the next n plane words, in order
//
// Every word is stored low byte first; a plane word so reads byte for byte
// as in plane memory (bit 15, the leftmost pixel, in the second byte). The
// records of a stream cover exactly N words, none runs past its plane, and
// the file ends after the green stream's last record; bytes after it are
// never read.
//
// The encoder makes a repeat record wherever a word equals the next one
// (for word N - 1 the next is the unstored word N) and a literal record
// that stops just before the first word that begins such a pair; so a
// repeat record of count 1 occurs only at the end of a plane, and a blank
// picture is 12 bytes.

#include "core/state/load_mode.h"
#include "platform/video/display_memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace miravelt {

inline constexpr int PictureWords = 13799; // N, stored of each plane
inline constexpr uint16_t LiteralRecord = 0x8000;
inline constexpr std::size_t PicturePlaneBytes = 2 * (PictureWords + 1); // the stored words and word N
// The longest stream that still says something: a repeat record for every word.
inline constexpr std::size_t PictureFileMaxBytes = 3 * 4 * static_cast<std::size_t>(PictureWords); // 165,588
// Picture files move through a chunk of this size at the start of the BlockBuffer.
inline constexpr std::size_t TransferChunkBytes = 4608;

// The three planes, blue, red, green; each span holds at least PicturePlaneBytes.
using ConstPicturePlanes = std::array<std::span<const uint8_t>, 3>;
using PicturePlanes = std::array<std::span<uint8_t>, 3>;

// Fills a chunk and hands each full one on, then the rest at finish().
class ChunkWriter {
  public:
    using Flush = std::function<bool(std::span<const uint8_t>)>;
    ChunkWriter(std::span<uint8_t> chunk, Flush flush) : chunk_(chunk), flush_(std::move(flush)) {}

    void putCount(uint16_t count) {
        uint8_t bytes[2];
        storePlaneWord(bytes, count);
        putBytes(bytes, 2);
    }
    void putBytes(const uint8_t* bytes, std::size_t count);
    // Hands on what is left; false when any hand-over failed (the writer stops at the first).
    bool finish();
    bool failed() const { return failed_; }

  private:
    void flushFull();
    std::span<uint8_t> chunk_;
    Flush flush_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// Takes words and bytes out of a chunk that it refills as it is used up.
class ChunkReader {
  public:
    // Reads up to the span's size; 0 at the end of the data or on failure.
    using Fill = std::function<std::size_t(std::span<uint8_t>)>;
    ChunkReader(std::span<uint8_t> chunk, Fill fill) : chunk_(chunk), fill_(std::move(fill)) {}

    bool takeWord(uint16_t& word) {
        if (end_ - at_ < 2 && !refill(2)) return false;
        word = loadPlaneWord(chunk_.data() + at_);
        at_ += 2;
        return true;
    }
    // The next count bytes, handed to each(const uint8_t*, std::size_t) in pieces.
    template <class Each> bool takeBytes(std::size_t count, Each&& each) {
        while (count > 0) {
            if (at_ == end_ && !refill(1)) return false;
            const std::size_t piece = std::min(count, end_ - at_);
            each(chunk_.data() + at_, piece);
            at_ += piece;
            count -= piece;
        }
        return true;
    }

  private:
    bool refill(std::size_t atLeast);
    std::span<uint8_t> chunk_;
    Fill fill_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

// Writes the three streams.
void encodePicture(const ConstPicturePlanes& planes, ChunkWriter& out);

enum class PictureCheck : uint8_t {
    Complete,
    EndsEarly,     // the data ends before all three planes are covered
    EmptyRecord,   // a record count of 0 (or 8000h)
    RecordTooLong, // a record longer than the words left in its plane
};

// Walks the records of a whole file without storing anything.
PictureCheck checkPicture(ChunkReader& in);
// Stores the records into the planes: ORed in (Replace and Overlay; for
// Replace the caller clears the planes first) or XORed (Invert). Stops at
// the first record that breaks the layout, the planes keeping what they got.
PictureCheck applyPicture(ChunkReader& in, const PicturePlanes& planes, LoadMode mode);

// The same in memory, for the command-line tools and the picture's history.
std::vector<uint8_t> encodePictureBytes(const ConstPicturePlanes& planes);
// Reads a file that lies in memory through the chunk.
ChunkReader memoryReader(std::span<const uint8_t> file, std::span<uint8_t> chunk);
PictureCheck checkPictureBytes(std::span<const uint8_t> file);
// Checks the file first; only a whole file is stored (cleared planes, then ORed in).
PictureCheck decodePictureBytes(std::span<const uint8_t> file, const PicturePlanes& planes);

} // namespace miravelt
