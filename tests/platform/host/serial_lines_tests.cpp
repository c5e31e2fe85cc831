#include "platform/host/serial_lines.h"
#include "support/pty_pair.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace miravelt {
namespace {

// What the lines report, gathered for the test to read.
struct Reports {
    std::mutex mutex;
    std::vector<std::string> texts;
    SerialLines::Report sink() {
        return [this](const std::string& t) {
            std::lock_guard lock(mutex);
            texts.push_back(t);
        };
    }
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return texts;
    }
};

TEST(SerialLines, APseudoTerminalBringsItsBytesToTheInstalledPort) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Reports reports;
    SerialLines lines(SerialLines::Reading::OnThread, reports.sink());
    std::string error;
    ASSERT_TRUE(lines.connect(2, pty.slaveName(), error)) << error;
    EXPECT_TRUE(lines.connected(2));
    EXPECT_FALSE(lines.connected(1));
    EXPECT_EQ(lines.portBits(), 0x0200);

    // The line is set to the mouse's format.
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetispeed(&t), B1200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));

    // Every byte arrives as it was sent, also those a cooked line would change.
    const std::vector<uint8_t> sent = {0x87, 0x0D, 0x03, 0x7F, 0x11, 0x13, 0x15, 0x04, 0x0A, 0xFF};
    ASSERT_TRUE(pty.send(sent));
    EXPECT_EQ(lines.waitAndTake(2, sent.size()), sent);

    // Bytes reach the port's vector only while the port takes them.
    SerialPorts ports(0x0300);
    std::vector<uint8_t> received;
    ASSERT_TRUE(pty.send({1, 2, 3}));
    EXPECT_EQ(lines.waitFor(2, 3), 3u);
    EXPECT_TRUE(lines.pending());
    EXPECT_FALSE(lines.deliver(ports)); // no mouse there: lost
    EXPECT_FALSE(lines.pending());
    ports.exchangeVector(2, [&](uint8_t b) { received.push_back(b); });
    ports.configureForMouse(2);
    ports.setLineMasked(2, false);
    ASSERT_TRUE(pty.send({4, 5}));
    const auto taken = lines.waitAndTake(2, 1);
    ASSERT_EQ(taken, std::vector<uint8_t>{4});
    EXPECT_EQ(lines.waitFor(2, 1), 1u);
    EXPECT_TRUE(lines.deliver(ports));
    EXPECT_EQ(received, std::vector<uint8_t>{5});
    EXPECT_TRUE(reports.all().empty());
}

TEST(SerialLines, ALineThatClosesIsToldOnceAndBringsNothingMore) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Reports reports;
    SerialLines lines(SerialLines::Reading::OnThread, reports.sink());
    std::string error;
    ASSERT_TRUE(lines.connect(3, pty.slaveName(), error)) << error;
    ASSERT_TRUE(pty.send({0x87, 1}));
    pty.closeSlave();
    pty.closeMaster();
    // The wait ends when the line is gone; what came before the hang-up is kept.
    const auto bytes = lines.waitAndTake(3, 5);
    EXPECT_LE(bytes.size(), 2u);
    EXPECT_TRUE(lines.waitAndTake(3, 5).empty());
    const auto told = reports.all();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("serial port 3"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("closed"), std::string::npos) << told[0];
    EXPECT_TRUE(lines.connected(3)); // the port stays fitted
}

TEST(SerialLines, AFifoOutlivesItsWriters) {
    test::ScratchDir dir;
    const auto fifo = dir / "mouse";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Reports reports;
    SerialLines lines(SerialLines::Reading::OnThread, reports.sink());
    std::string error;
    ASSERT_TRUE(lines.connect(4, fifo, error)) << error;
    for (uint8_t b : {uint8_t{0x85}, uint8_t{0x86}}) {
        const int writer = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, &b, 1), 1);
        close(writer);
        EXPECT_EQ(lines.waitAndTake(4, 1), std::vector<uint8_t>{b});
    }
    EXPECT_TRUE(reports.all().empty());
}

// For a script a line is read only as far as each wait asks: however much is
// on it already, nothing is lost to the inbox's limit and every wait gets the
// next bytes in order; an interrupt ends a wait that nothing answers.
TEST(SerialLines, ReadWhenAskedALineGivesItsBytesInOrderAndLosesNone) {
    test::ScratchDir dir;
    const auto fifo = dir / "mouse";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Reports reports;
    SerialLines lines(SerialLines::Reading::WhenAsked, reports.sink());
    std::string error;
    ASSERT_TRUE(lines.connect(2, fifo, error)) << error;
    std::vector<uint8_t> sent(SerialLines::InboxCapacity + 3000);
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 7 + i / 256);
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    std::vector<uint8_t> taken;
    for (std::size_t count : {1u, 5u, 1024u})
        for (const uint8_t b : lines.waitAndTake(2, count)) taken.push_back(b);
    EXPECT_FALSE(lines.pending()); // nothing read beyond the 1,030 bytes asked for
    while (taken.size() < sent.size()) {
        const auto more = lines.waitAndTake(2, std::min<std::size_t>(1024, sent.size() - taken.size()));
        ASSERT_FALSE(more.empty());
        taken.insert(taken.end(), more.begin(), more.end());
    }
    EXPECT_EQ(taken, sent);

    std::thread stopper([&lines] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lines.interrupt();
    });
    EXPECT_TRUE(lines.waitAndTake(2, 1).empty());
    stopper.join();
    EXPECT_TRUE(lines.waitAndTake(2, 1).empty()); // and every wait after it
    close(writer);
    EXPECT_TRUE(reports.all().empty());
}

TEST(SerialLines, WhatCannotBeALineIsRefusedWithItsReason) {
    test::ScratchDir dir;
    test::writeBytes(dir / "plain", {1, 2, 3});
    SerialLines lines;
    std::string error;
    const std::pair<int, std::string> cases[] = {
        {2, (dir / "missing").string()}, {2, (dir / "plain").string()}, {0, "/dev/null"}, {5, "/dev/null"}};
    for (const auto& [port, device] : cases) {
        error.clear();
        EXPECT_FALSE(lines.connect(port, device, error)) << device;
        EXPECT_FALSE(error.empty()) << device;
    }
    EXPECT_EQ(lines.portBits(), 0);
    ASSERT_TRUE(lines.connect(1, "/dev/null", error));
    EXPECT_FALSE(lines.connect(1, "/dev/null", error));
    EXPECT_NE(error.find("twice"), std::string::npos);
}

TEST(SerialLines, InterruptEndsAWait) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialLines lines;
    std::string error;
    ASSERT_TRUE(lines.connect(2, pty.slaveName(), error)) << error;
    lines.interrupt();
    EXPECT_TRUE(lines.waitAndTake(2, 5).empty());
}

} // namespace
} // namespace miravelt
