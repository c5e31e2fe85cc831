/*
 * Feeds serial bytes and keys to the input reader and checks the events that come out. Bytes
 * arriving on port 1 go into a queue, and readInputEvent takes a waiting key before it reads a
 * packet. A packet is a status byte and two pairs of signed x and y steps; a cleared low bit in
 * the status means a pressed button. The mouse has to be installed first, or its bytes are lost.
 * SteppedHost hands out input one step per wait, so that a packet can be cut at a chosen byte.
 */
#include "core/keys.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <deque>
#include <variant>

namespace miravelt {
namespace {

using test::Rig;

TEST(Mouse, VerticalMotionIsHalved) {
    // Positive steps are halved and rounded up, so 3 gives 2. Negative ones give -(n / 2 + 1) for
    // size n, so -4 gives -3. A step other than 0 thus never vanishes.
    const std::pair<int, int> cases[] = {{1, 1},   {2, 1},   {3, 2},   {4, 2}, {-1, -1},
                                         {-2, -2}, {-3, -2}, {-4, -3}, {0, 0}};
    for (auto [in, out] : cases) EXPECT_EQ(halveVertical(in), out) << in;
}

TEST(Mouse, TwoPacketsAreOneEventWithTheSecondButtons) {
    Rig rig;
    rig.installMouseOnPort1();
    // Bytes above 0x7F are negative steps: 0xFF is -1. The x steps of both packets add up to 16,
    // and the y steps to -1 before halving.
    rig.mouse({0x87, 3, 2, 4, 1, 0x86, 10, -4 & 0xFF, 0xFF, 0});
    const InputEvent e = readInputEvent(rig.ctx);
    EXPECT_EQ(e.code, key::MousePacket);
    EXPECT_EQ(e.horizontal, 3 + 4 + 10 - 1);
    EXPECT_EQ(e.vertical, halveVertical(2 + 1 - 4));
    EXPECT_EQ(e.status, 0x86);
}

TEST(Mouse, GarbageIsSkippedUpToTheNextStartByte) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.mouse({0x01, 0x7F, 0x40, 0x85, 2, 0, 0, 0});
    const InputEvent e = readInputEvent(rig.ctx);
    EXPECT_EQ(e.status, 0x85);
    EXPECT_EQ(e.horizontal, 2);
}

TEST(Mouse, AnEmptyPacketReArmsTheLatchesAndIsNoEvent) {
    Rig rig;
    rig.installMouseOnPort1();
    // Both latches start as if the buttons were still held; a packet with no button down has to
    // set them again.
    rig.ctx.mouse.escLatch = false;
    rig.ctx.mouse.enterLatch = false;
    rig.mouse({0x87, 0, 0, 0, 0});
    rig.keys({'a'});
    EXPECT_EQ(readInputEvent(rig.ctx).code, 'a'); // the key was there first
    rig.mouse({0x87, 0, 0, 0, 0});
    rig.mouse({0x87, 0, 0, 0, 0});
    rig.keys({});
    const InputEvent e = readInputEvent(rig.ctx); // runs dry after the packets: Esc
    EXPECT_EQ(e.code, key::Esc);
    EXPECT_TRUE(rig.ctx.mouse.escLatch);
    EXPECT_TRUE(rig.ctx.mouse.enterLatch);
}

TEST(Mouse, ACutPacketDoesNotHoldUpTheKeyboard) {
    Rig rig;
    rig.installMouseOnPort1();
    rig.mouse({0x87, 5});
    rig.keys({'z'});
    // The key is there before the packet is read.
    EXPECT_EQ(readInputEvent(rig.ctx).code, 'z');
}

// Input as it comes in time: each wait of the program gets the next step, a
// key or bytes on port 1; a Quiet step is real-time input that stays silent
// until the packet's time is up.
struct Quiet {};
using Step = std::variant<uint16_t, std::vector<uint8_t>, Quiet>;

// An input host that plays a script. When the script is over it asks the machine to shut down,
// which readInputEvent reports as Esc, so a test cannot wait for ever.
class SteppedHost final : public InputHost {
  public:
    explicit SteppedHost(std::deque<Step> steps) : steps_(std::move(steps)) {}
    void waitForInput(Machine& machine) override {
        while (!steps_.empty() && std::holds_alternative<Quiet>(steps_.front())) steps_.pop_front();
        if (steps_.empty()) {
            machine.requestShutdown();
            return;
        }
        // Copied because pop_front destroys the element that a reference would point to.
        const Step step = steps_.front();
        steps_.pop_front();
        if (const auto* key = std::get_if<uint16_t>(&step)) machine.putKey(*key);
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&step)) machine.serial.receive(1, *bytes);
    }
    // Input comes only at a wait, which keeps the order of the steps exact.
    void pollInput(Machine&) override {}
    // False means the time for the rest of the packet has run out. True means only that a step was
    // played: it may have been a key, or the shutdown request, so the reader has to look again.
    bool waitForPacketRest(Machine& machine) override {
        if (!steps_.empty() && std::holds_alternative<Quiet>(steps_.front())) {
            steps_.pop_front();
            return false;
        }
        waitForInput(machine);
        return true;
    }

  private:
    std::deque<Step> steps_;
};

TEST(Mouse, APacketCutShortIsWaitedForWhileKeysWaitInTheirBuffer) {
    struct Case {
        const char* what;
        std::deque<Step> steps;
        std::vector<uint16_t> codes; // the events in order: a key, or 0 for the mouse
        int horizontal;              // of the mouse event
        uint8_t status;
    };
    using Bytes = std::vector<uint8_t>;
    // In the first case the x steps are 10 before the cut and 3 after it, giving 13. In the
    // second, 5 from the whole packet and 7 from the cut one give 12. In the last, the cut
    // packet's 7 is lost along with its status, which leaves 5 and 0x87.
    const Case cases[] = {
        {"a key between the bytes acts after the packet",
         {Bytes{0x86, 10}, uint16_t{'a'}, Bytes{0, 3, 0}},
         {0, 'a'},
         13,
         0x86},
        {"the second of a merged pair is cut: both packets count",
         {Bytes{0x87, 5, 0, 0, 0, 0x86, 7}, uint16_t{'b'}, Bytes{0, 0, 0}},
         {0, 'b'},
         12,
         0x86},
        {"a line that stays quiet drops the cut packet; the next one counts",
         {Bytes{0x86, 10}, Quiet{}, Bytes{0x85, 4, 0, 0, 0}},
         {0},
         4,
         0x85},
        {"a quiet line drops only the cut second packet of a pair",
         {Bytes{0x87, 5, 0, 0, 0, 0x86, 7}, Quiet{}, uint16_t{'c'}},
         {0, 'c'},
         5,
         0x87},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.installMouseOnPort1();
        SteppedHost host(c.steps);
        rig.machine.attachHost(&host);
        for (uint16_t code : c.codes) {
            const InputEvent e = readInputEvent(rig.ctx);
            ASSERT_EQ(e.code, code) << c.what;
            if (code != 0) continue;
            EXPECT_EQ(e.horizontal, c.horizontal) << c.what;
            EXPECT_EQ(e.status, c.status) << c.what;
        }
        // The host is declared after the rig and so destroyed before it; the machine must not keep
        // a pointer to it.
        rig.machine.attachHost(nullptr);
    }
}

TEST(Mouse, TheEndOfTheRunEndsTheWaitForARest) {
    Rig rig;
    rig.installMouseOnPort1();
    SteppedHost host({std::vector<uint8_t>{0x86, 10}});
    rig.machine.attachHost(&host);
    EXPECT_EQ(readInputEvent(rig.ctx).code, key::Esc); // the cut packet is dropped, then the run ends
    rig.machine.attachHost(nullptr);
}

TEST(MouseQueue, HoldsFiftyBytesAndLosesTheRest) {
    MouseQueue q;
    for (int i = 0; i < 60; ++i) queuePut(q, static_cast<uint8_t>(i));
    EXPECT_EQ(q.count, 50);
    Rig rig;
    rig.installMouseOnPort1();
    for (int i = 0; i < 51; ++i) rig.mouse({static_cast<uint8_t>(i)});
    EXPECT_EQ(rig.ctx.mouse.queue.count, 50);
    // The bytes come out as 0 to 49 in order: a full queue turns away the newest byte and keeps
    // the older ones.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(queueGet(rig.ctx), i);
}

TEST(Mouse, InstallAndRemove) {
    Rig rig;
    rig.mouse({0x87, 1, 1, 1, 1}); // no mouse: lost
    EXPECT_EQ(rig.ctx.mouse.queue.count, 0);
    removeMouse(rig.ctx); // without a mouse: nothing
    EXPECT_TRUE(rig.machine.serial.lineMasked(1));

    rig.installMouseOnPort1();
    EXPECT_FALSE(rig.machine.serial.lineMasked(1));
    rig.mouse({0x87, 1, 1, 1, 1});
    EXPECT_EQ(rig.ctx.mouse.queue.count, 5);
    removeMouse(rig.ctx);
    EXPECT_EQ(rig.ctx.mouse.port.port, 0);
    rig.mouse({0x87, 1, 1, 1, 1});
    // Removal leaves the five queued bytes alone; the count stays at 5 because the new packet no
    // longer gets in.
    EXPECT_EQ(rig.ctx.mouse.queue.count, 5);
}

} // namespace
} // namespace miravelt
