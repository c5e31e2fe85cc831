#include "hosts/window/poll_pacer.h"
#include "platform/machine.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// The queue is pumped once a millisecond, at once when the input watch saw
// bytes arrive, and the screen shown every 50 ms.
TEST(PollPacer, PumpsOnceAMillisecondAndAtArrivalsAtOnce) {
    PollPacer pacer;
    uint64_t now = 1000;
    auto clock = [&] { return now; };
    pacer.pumped(0, now);
    pacer.shown(now);
    int pumps = 0;
    for (int call = 0; call < 100; ++call) pumps += pacer.poll(0, clock).pump;
    EXPECT_EQ(pumps, 0) << "the time stood still";

    now += PollPacer::PumpIntervalMs;
    pumps = 0;
    for (int call = 0; call < 100; ++call) pumps += pacer.poll(0, clock).pump;
    EXPECT_EQ(pumps, 1);

    // Bytes from the display server: the very next call pumps, once.
    EXPECT_TRUE(pacer.poll(1, clock).pump);
    EXPECT_FALSE(pacer.poll(1, clock).pump);

    now += PollPacer::ShowIntervalMs;
    EXPECT_TRUE(pacer.poll(1, clock).show);
    pacer.shown(now);
    EXPECT_FALSE(pacer.poll(1, clock).show);
}

// In a tight loop only every stride-th "is a key waiting?" reaches the host;
// a key already in the buffer is seen at once all the same. Asked alone (as
// printing does between two bands, each of which may wait on a slow
// printer), the question always reaches the host.
TEST(PollPacer, TheMachinePassesOnOneTightLoopQuestionInAStride) {
    struct CountingHost final : InputHost {
        int polls = 0;
        explicit CountingHost(int stride) { setPollStride(stride); }
        void waitForInput(Machine&) override {}
        void pollInput(Machine&) override { ++polls; }
    };
    Machine machine;
    CountingHost host(PollPacer::PollStride);
    machine.attachHost(&host);
    for (int call = 0; call < 10 * PollPacer::PollStride; ++call)
        EXPECT_FALSE(machine.keyWaitingInTightLoop());
    EXPECT_EQ(host.polls, 10);
    for (int call = 0; call < 3; ++call) EXPECT_FALSE(machine.keyWaiting());
    EXPECT_EQ(host.polls, 13);
    machine.putKey(0x20);
    EXPECT_TRUE(machine.keyWaitingInTightLoop());
    EXPECT_TRUE(machine.keyWaiting());
    EXPECT_EQ(host.polls, 13);
    machine.attachHost(nullptr);
}

} // namespace
} // namespace miravelt
