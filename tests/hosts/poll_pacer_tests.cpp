#include "hosts/window/poll_pacer.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// A fill asks between every two spans: the clock is read once in so many
// calls, the queue pumped once a millisecond, at once when the input watch
// saw bytes arrive, and the screen shown every 50 ms.
TEST(PollPacer, LooksAtTheClockSeldomAndAtArrivalsAtOnce) {
    PollPacer pacer;
    uint64_t now = 1000;
    int clockReads = 0;
    auto clock = [&] {
        ++clockReads;
        return now;
    };
    pacer.pumped(0, now);
    pacer.shown(now);
    int pumps = 0;
    for (int call = 0; call < 10 * PollPacer::CallsPerClockRead; ++call) pumps += pacer.poll(0, clock).pump;
    EXPECT_EQ(clockReads, 10);
    EXPECT_EQ(pumps, 0) << "the time stood still";

    now += PollPacer::PumpIntervalMs;
    pumps = 0;
    for (int call = 0; call < PollPacer::CallsPerClockRead; ++call) pumps += pacer.poll(0, clock).pump;
    EXPECT_EQ(pumps, 1);

    // Bytes from the display server: the very next call pumps, once.
    EXPECT_TRUE(pacer.poll(1, clock).pump);
    EXPECT_FALSE(pacer.poll(1, clock).pump);

    now += PollPacer::ShowIntervalMs;
    int shows = 0;
    for (int call = 0; call < 2 * PollPacer::CallsPerClockRead; ++call) shows += pacer.poll(1, clock).show;
    EXPECT_GE(shows, 1);
    pacer.shown(now);
    shows = 0;
    for (int call = 0; call < 2 * PollPacer::CallsPerClockRead; ++call) shows += pacer.poll(1, clock).show;
    EXPECT_EQ(shows, 0);
}

} // namespace
} // namespace miravelt
