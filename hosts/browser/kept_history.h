#pragma once
// The picture's history of the page: the states in memory, and every change
// told to the page, which keeps them in its storage beside the picture and
// writes the changes of a wait in the same transaction as the picture of that
// wait. The page fills it from its storage before the program starts.

#include "platform/video/history_store.h"

#include <cstdint>
#include <functional>

namespace miravelt {

// One change: a state kept (its number and bytes) or dropped (its number),
// and the number of the state the position is on after it (0 for none).
struct HistoryChange {
    uint64_t kept = 0;
    std::span<const uint8_t> state;
    uint64_t dropped = 0;
    uint64_t position = 0;
};

class KeptHistory final : public HistoryStore {
  public:
    using Changed = std::function<void(const HistoryChange&)>;
    explicit KeptHistory(Changed changed) : changed_(std::move(changed)) {}

    // A state as the storage keeps it, before the start: oldest first, each
    // numbered above the one before (others are left out); then the number
    // of the state the position is on (the last one when it is none of them).
    void restore(uint64_t number, std::span<const uint8_t> state);
    void restorePosition(uint64_t number);

    std::size_t count() const override { return list_.count(); }
    std::size_t stateBytes() const override { return list_.bytes(); }
    std::size_t position() const override { return list_.position(); }
    std::optional<std::vector<uint8_t>> read(std::size_t index, std::string& problem) override;
    bool append(std::span<const uint8_t> state, std::string& problem) override;
    void drop(std::size_t index) override;
    void moveTo(std::size_t index) override;

  private:
    struct Entry {
        uint64_t number = 0;
        std::size_t size = 0;
        std::vector<uint8_t> bytes;
    };
    uint64_t positionNumber() const { return list_.empty() ? 0 : list_[list_.position()].number; }
    void dropOne(std::size_t index);

    Changed changed_;
    HistoryList<Entry> list_;
    uint64_t nextNumber_ = 1;
};

} // namespace miravelt
