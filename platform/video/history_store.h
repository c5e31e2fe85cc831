#pragma once
// The picture's history as a host keeps it: whole states of the picture,
// oldest first, and the position, the state the picture is at. What a state
// holds is the program's business (app/picture_history keeps picture files);
// a store keeps each one's bytes whole, or says that it cannot give them back
// whole. A host lends the store: on the disk (platform/host/history_file), in
// memory (platform/memory/memory_history).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// No state is larger: a store may refuse one that is.
inline constexpr std::size_t HistoryStateMaxBytes = std::size_t{1} << 20;

class HistoryStore {
  public:
    virtual ~HistoryStore() = default;

    virtual std::size_t count() const = 0;
    // The bytes of every state together.
    virtual std::size_t stateBytes() const = 0;
    // The index of the state the picture is at; 0 while there is none.
    virtual std::size_t position() const = 0;

    // State `index` as it was kept; nothing, and why, when it cannot be had whole.
    virtual std::optional<std::vector<uint8_t>> read(std::size_t index, std::string& problem) = 0;
    // Drops every state after the position, keeps this one after it and makes
    // it the position. False, and why, when it cannot be kept.
    virtual bool append(std::span<const uint8_t> state, std::string& problem) = 0;
    // Drops one state (the rules of HistoryList).
    virtual void drop(std::size_t index) = 0;
    virtual void moveTo(std::size_t index) = 0;

    // What went wrong in the background since the last call (a disk that
    // filled up), for the user; empty when nothing did.
    virtual std::string takeProblem() { return {}; }
    // Returns once everything handed over is on the disk: for a store that
    // writes in the background.
    virtual void settle() {}
};

// The states of a history and its position, by the rules every store keeps.
// An entry has a `number` and a `size` in bytes; states are numbered in the
// order they were made, so the numbers grow along the list.
template <class Entry> class HistoryList {
  public:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::size_t position() const { return position_; }
    std::size_t bytes() const { return bytes_; }
    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    const std::deque<Entry>& entries() const { return entries_; }

    std::size_t find(uint64_t number) const {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), number,
                                         [](const Entry& e, uint64_t n) { return e.number < n; });
        return at == entries_.end() || at->number != number ? NotFound
                                                            : static_cast<std::size_t>(at - entries_.begin());
    }

    // Every state after the position goes; the new one follows it and becomes the position.
    void append(Entry entry) {
        if (!entries_.empty())
            while (entries_.size() > position_ + 1) drop(entries_.size() - 1);
        bytes_ += entry.size;
        entries_.push_back(std::move(entry));
        position_ = entries_.size() - 1;
    }
    // The position stays on its state; on the dropped one it goes to the one
    // before it, or to the one after when there is none before.
    void drop(std::size_t index) {
        if (index >= entries_.size()) return;
        bytes_ -= entries_[index].size;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < position_ || (index == position_ && position_ > 0)) --position_;
        if (entries_.empty()) position_ = 0;
    }
    void moveTo(std::size_t index) {
        if (index < entries_.size()) position_ = index;
    }
    void clear() {
        entries_.clear();
        position_ = 0;
        bytes_ = 0;
    }

  private:
    // The oldest go first, one at a time: a deque drops them at no cost.
    std::deque<Entry> entries_;
    std::size_t position_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace miravelt
