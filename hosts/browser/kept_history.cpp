/*
 * Holds the numbered states of a history in a list and reports each later change once the list has
 * taken it, so the position told is the one after the change. Restoring reports nothing, as those
 * states come from the storage.
 */
#include "hosts/browser/kept_history.h"

namespace miravelt {

void KeptHistory::restore(uint64_t number, std::span<const uint8_t> state) {
    // Numbers must rise: after 5 is restored, another 5 or a 3 is left out. Counting starts at 1,
    // which leaves 0 free to mean no state.
    if (number < nextNumber_ || state.empty() || state.size() > HistoryStateMaxBytes) return;
    list_.append({number, state.size(), {state.begin(), state.end()}});
    nextNumber_ = number + 1;
}

void KeptHistory::restorePosition(uint64_t number) {
    if (const std::size_t at = list_.find(number); at != HistoryList<Entry>::NotFound) list_.moveTo(at);
}

std::optional<std::vector<uint8_t>> KeptHistory::read(std::size_t index, std::string& problem) {
    if (index >= list_.count()) {
        problem = "no such state";
        return std::nullopt;
    }
    return list_[index].bytes;
}

void KeptHistory::dropOne(std::size_t index) {
    // Read before the drop, since afterwards the index names another entry or none.
    const uint64_t number = list_[index].number;
    list_.drop(index);
    changed_({0, {}, number, positionNumber()});
}

bool KeptHistory::append(std::span<const uint8_t> state, std::string& problem) {
    if (state.empty() || state.size() > HistoryStateMaxBytes) {
        problem = "a state of " + std::to_string(state.size()) + " bytes";
        return false;
    }
    // The states after the position go first, each told, as the list would drop them.
    while (!list_.empty() && list_.count() > list_.position() + 1) dropOne(list_.count() - 1);
    const uint64_t number = nextNumber_++;
    list_.append({number, state.size(), {state.begin(), state.end()}});
    // The span points at the list's own copy, so it holds only until the list next changes.
    changed_({number, list_[list_.count() - 1].bytes, 0, number});
    return true;
}

void KeptHistory::drop(std::size_t index) {
    if (index < list_.count()) dropOne(index);
}

void KeptHistory::moveTo(std::size_t index) {
    if (index >= list_.count() || index == list_.position()) return;
    list_.moveTo(index);
    changed_({0, {}, 0, positionNumber()});
}

} // namespace miravelt
