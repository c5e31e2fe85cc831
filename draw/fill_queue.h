#pragma once
// The spans an area fill still has to look beyond: a first-in first-out ring
// of at most 100 entries of three words (600 bytes), so that a fill never
// allocates. An entry that arrives while the ring is full is dropped.

#include <array>
#include <cstdint>

namespace miravelt {

// A span already painted: its row, whose bit 15 carries the direction (set,
// the row above is to be looked at next; clear, the row below), the column
// of its leftmost pixel and its length.
struct FillEntry {
    uint16_t rowAndDirection = 0;
    uint16_t x = 0;
    uint16_t length = 0;
};

inline constexpr uint16_t FillDirectionUp = 0x8000;

class FillQueue {
  public:
    static constexpr uint16_t Capacity = 100;

    bool empty() const { return count_ == 0; }
    uint16_t size() const { return static_cast<uint16_t>(count_); }

    // Gives false, and keeps nothing, when the ring is full.
    bool put(const FillEntry& entry) {
        if (count_ == Capacity) return false;
        *write_ = entry;
        write_ = write_ + 1 == ring_.end() ? ring_.begin() : write_ + 1;
        ++count_;
        return true;
    }

    // put when `wanted`, without a branch on it: the fill decides most of its
    // entries on the picture, which no branch predictor guesses well.
    void putIf(bool wanted, const FillEntry& entry) {
        const bool taken = wanted & (count_ != Capacity);
        *(taken ? write_ : &spare_) = entry;
        FillEntry* const next = write_ + 1 == ring_.end() ? ring_.begin() : write_ + 1;
        write_ = taken ? next : write_;
        count_ += taken;
    }

    // The oldest entry; only when not empty.
    FillEntry take() {
        const FillEntry entry = *read_;
        read_ = read_ + 1 == ring_.end() ? ring_.begin() : read_ + 1;
        --count_;
        return entry;
    }

    FillQueue() = default;
    // The positions point into the ring itself.
    FillQueue(const FillQueue&) = delete;
    FillQueue& operator=(const FillQueue&) = delete;

  private:
    std::array<FillEntry, Capacity> ring_{};
    FillEntry spare_{}; // where putIf writes what it does not keep
    // Not 16-bit words like the entries, so that the compiler can keep them in
    // registers across stores into the ring.
    uint32_t count_ = 0;
    FillEntry* read_ = ring_.begin();
    FillEntry* write_ = ring_.begin();
};

static_assert(sizeof(FillEntry) == 6);

} // namespace miravelt
