/*
 * Keeps the history's states as entries of a HistoryList; read() and append() explain a failure in
 * `problem` and return nothing or false.
 */
#include "platform/memory/memory_history.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> MemoryHistory::read(std::size_t index, std::string& problem) {
    if (index >= list_.count()) {
        problem = "no such state";
        return std::nullopt;
    }
    const Entry& entry = list_[index];
    if (!entry.damaged) return entry.bytes;
    // A store that checks its states would refuse it; this one gives it back broken.
    std::vector<uint8_t> broken = entry.bytes;
    // Only the copy is cut; the entry stays whole, so states() still returns the full bytes.
    if (!broken.empty()) broken.pop_back();
    return broken;
}

bool MemoryHistory::append(std::span<const uint8_t> state, std::string& problem) {
    if (refuse_) {
        problem = "the store refuses new states";
        return false;
    }
    if (state.empty() || state.size() > HistoryStateMaxBytes) {
        problem = "a state of " + std::to_string(state.size()) + " bytes";
        return false;
    }
    // Numbers are given out only after both checks, so a refused state uses none up.
    list_.append({nextNumber_++, state.size(), {state.begin(), state.end()}, false});
    return true;
}

void MemoryHistory::damage(std::size_t index) {
    // An index past the end is ignored.
    if (index < list_.count()) list_[index].damaged = true;
}

std::vector<std::vector<uint8_t>> MemoryHistory::states() const {
    std::vector<std::vector<uint8_t>> all;
    for (const Entry& entry : list_.entries()) all.push_back(entry.bytes);
    return all;
}

} // namespace miravelt
