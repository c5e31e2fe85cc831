/*
 * Holds operation sequences with the history each must leave, and the two steps that check a store
 * against them. applyHistoryOps plays a case's operations on a store, then expectHistory compares
 * its count, position, states and total size. Both make a state's bytes from its tag through
 * stateOf, so the table needs only small numbers.
 */
#pragma once
// The rules every store of the picture's history keeps, as a table of
// operations and the history they leave, for each store's tests.

#include "platform/video/history_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace miravelt::test {

// A state's bytes, told apart by its tag and of a size of its own.
inline std::vector<uint8_t> stateOf(int tag) {
    // Sizes run from 1 to 300, so no state is empty: tag 1 gives 38 bytes of value 1, tag 4 gives
    // 149 bytes of value 4. As 37 and 300 share no factor, sizes repeat only after 300 tags.
    return std::vector<uint8_t>(static_cast<std::size_t>(1 + (tag * 37) % 300), static_cast<uint8_t>(tag));
}

struct HistoryOp {
    enum Kind { Append, Drop, Move } kind;
    int value; // the tag of the state appended, or an index
};

struct HistoryCase {
    const char* what;
    std::vector<HistoryOp> ops;
    std::vector<int> tags; // the states left, oldest first
    // Index into tags, counted from 0 at the oldest state.
    std::size_t position;
};

inline const std::vector<HistoryCase>& historyCases() {
    using O = HistoryOp;
    // Built at the first call and kept to the program's end, so references to the cases stay
    // valid. In the second case Move 0 returns to state 1, so Append 4 discards 2 and 3 and leaves
    // {1, 4} with position 1.
    static const std::vector<HistoryCase> cases = {
        {"states are kept in order and the newest is the position",
         {{O::Append, 1}, {O::Append, 2}, {O::Append, 3}},
         {1, 2, 3},
         2},
        {"a state kept after a step back drops the ones after it",
         {{O::Append, 1}, {O::Append, 2}, {O::Append, 3}, {O::Move, 0}, {O::Append, 4}},
         {1, 4},
         1},
        {"a drop before the position keeps it on its state",
         {{O::Append, 1}, {O::Append, 2}, {O::Append, 3}, {O::Drop, 0}},
         {2, 3},
         1},
        {"a drop of the position goes to the state before it",
         {{O::Append, 1}, {O::Append, 2}, {O::Append, 3}, {O::Move, 1}, {O::Drop, 1}},
         {1, 3},
         0},
        {"a drop of the first state as the position goes to the one after it",
         {{O::Append, 1}, {O::Append, 2}, {O::Append, 3}, {O::Move, 0}, {O::Drop, 0}},
         {2, 3},
         0},
        {"the last state dropped leaves none, and the next begins afresh",
         {{O::Append, 1}, {O::Drop, 0}, {O::Append, 2}},
         {2},
         0},
        {"moves and drops beyond the states change nothing",
         {{O::Append, 1}, {O::Append, 2}, {O::Move, 5}, {O::Drop, 9}},
         {1, 2},
         1},
        {"a move back and forth, then a drop after the position",
         {{O::Append, 1}, {O::Append, 2}, {O::Append, 3}, {O::Move, 0}, {O::Move, 1}, {O::Drop, 2}},
         {1, 2},
         1},
    };
    return cases;
}

inline void applyHistoryOps(HistoryStore& store, const std::vector<HistoryOp>& ops) {
    for (const HistoryOp& op : ops) {
        switch (op.kind) {
        case HistoryOp::Append: {
            std::string problem;
            // A failed ASSERT returns from this helper alone, leaving the later operations
            // unplayed; the caller itself goes on.
            ASSERT_TRUE(store.append(stateOf(op.value), problem)) << problem;
            break;
        }
        case HistoryOp::Drop:
            store.drop(static_cast<std::size_t>(op.value));
            break;
        case HistoryOp::Move:
            store.moveTo(static_cast<std::size_t>(op.value));
            break;
        }
    }
}

inline void expectHistory(HistoryStore& store, const std::vector<int>& tags, std::size_t position) {
    // The count must agree before the loop, which reads one state for each tag.
    ASSERT_EQ(store.count(), tags.size());
    EXPECT_EQ(store.position(), position);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        std::string problem;
        const auto state = store.read(i, problem);
        ASSERT_TRUE(state) << i << ": " << problem;
        EXPECT_EQ(*state, stateOf(tags[i])) << i;
        bytes += state->size();
    }
    // The total covers just the states still kept: tags 1 and 4 make 38 + 149 = 187 bytes.
    EXPECT_EQ(store.stateBytes(), bytes);
}

} // namespace miravelt::test
