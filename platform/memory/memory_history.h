#pragma once
// The picture's history kept in memory, for a run: the tests, the portable
// build, a host without a disk. For the tests it can refuse the states it is
// given and give back a state damaged.

#include "platform/video/history_store.h"

namespace miravelt {

class MemoryHistory final : public HistoryStore {
  public:
    std::size_t count() const override { return list_.count(); }
    std::size_t stateBytes() const override { return list_.bytes(); }
    std::size_t position() const override { return list_.position(); }
    std::optional<std::vector<uint8_t>> read(std::size_t index, std::string& problem) override;
    bool append(std::span<const uint8_t> state, std::string& problem) override;
    void drop(std::size_t index) override { list_.drop(index); }
    void moveTo(std::size_t index) override { list_.moveTo(index); }

    // While set, every state given is refused, as by a disk that is full.
    void refuseStates(bool refuse) { refuse_ = refuse; }
    // State `index` reads back cut short by a byte, as a store that checks nothing would give it.
    void damage(std::size_t index);
    // The bytes of every state, oldest first.
    std::vector<std::vector<uint8_t>> states() const;

  private:
    struct Entry {
        uint64_t number = 0;
        std::size_t size = 0;
        std::vector<uint8_t> bytes;
        bool damaged = false;
    };
    HistoryList<Entry> list_;
    uint64_t nextNumber_ = 1;
    bool refuse_ = false;
};

} // namespace miravelt
