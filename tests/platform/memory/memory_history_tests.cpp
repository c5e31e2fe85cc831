/*
 * Replays each shared history case into a fresh MemoryHistory, so no case inherits entries, then
 * compares its tags and position.
 */
#include "platform/memory/memory_history.h"
#include "support/history_cases.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(MemoryHistory, KeepsTheRulesOfEveryStore) {
    for (const test::HistoryCase& c : test::historyCases()) {
        SCOPED_TRACE(c.what);
        MemoryHistory store;
        test::applyHistoryOps(store, c.ops);
        test::expectHistory(store, c.tags, c.position);
    }
}

} // namespace
} // namespace miravelt
