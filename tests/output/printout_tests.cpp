// The printout byte for byte, and the frame around it.

#include "output/print_rig.h"

#include "core/temporary_grid.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>
#include <random>

namespace miravelt {
namespace {

using test::bandImageOffset;
using test::expectedPrintout;
using test::PrintRig;
// Prints pictures from a machine in memory onto a Paper and checks the bytes, mostly against a
// printout that expectedPrintout works out pixel by pixel. A test makes a PrintRig, paints through
// rig.paint, sets the dump options, calls printPicture and then reads the rig's paper, reports and
// display. The stream is a five-byte set-up, one record for each band eight pixels deep, and a
// two-byte reset. A key ends it after the current band with the reset still sent, while a failing
// printer cuts it off at that byte.
constexpr auto Upright = PrintOrientation::Upright;
constexpr auto Sideways = PrintOrientation::Sideways;

// A range past the end gives an empty vector, so a printout cut short fails the comparison instead
// of reading outside it.
std::vector<uint8_t> bytesAt(const std::vector<uint8_t>& s, std::size_t from, std::size_t n) {
    if (from + n > s.size()) return {};
    return {s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

// Written out without expectedPrintout, so a mistake shared by that helper and the program would
// show. 300 rows need 38 bands of 8, the last with 4 rows; 0xD0, 0x02 is 720 columns, low byte
// first.
TEST(Printout, AnAllBlackPictureUpright) {
    PrintRig rig;
    printPicture(rig.ctx, Upright);
    std::vector<uint8_t> want = {0x1B, 0x40, 0x1B, 0x41, 0x08};
    for (int b = 0; b < 38; ++b) {
        want.insert(want.end(), {0x1B, 0x4C, 0xD0, 0x02});
        want.insert(want.end(), 720, 0x00);
        want.insert(want.end(), {0x0D, 0x0A});
    }
    want.insert(want.end(), {0x1B, 0x40});
    EXPECT_EQ(rig.paper->bytes, want);
    EXPECT_EQ(rig.paper->finished, std::vector<bool>{true});
}

TEST(Printout, TheEdgeCasesOfBothOrientations) {
    struct Case {
        const char* name;
        PrintOrientation o;
        int x, y;
        uint8_t color; // one pixel on black, none when 0
        bool reverse;
        int band;
        std::size_t at; // from the start of that band's bit image; from its end when negative
        // When set, the offset counts back from the end of the image: 3 is its last three bytes.
        bool fromEnd;
        std::vector<uint8_t> want;
    };
    // Red (719, 299) upright: 299 is 8 * 37 + 3, so band 37, last column, bit 0x80 >> 3 = 0x10.
    // Green (9, 5) sideways: x 9 is band 1, bit 0x40; y runs from 299 down with three bytes each,
    // so y 5 starts 18 bytes before the end, and green is the third of its three. Reversed band 37
    // gives 0xF0 because its lower four rows lie outside the picture.
    const Case cases[] = {
        {"reverse black, band 0", Upright, 0, 0, 0, true, 0, 0, false, std::vector<uint8_t>(720, 0xFF)},
        {"reverse black, band 36", Upright, 0, 0, 0, true, 36, 0, false, std::vector<uint8_t>(720, 0xFF)},
        {"reverse black, band 37", Upright, 0, 0, 0, true, 37, 0, false, std::vector<uint8_t>(720, 0xF0)},
        {"white (0, 0) upright", Upright, 0, 0, 7, false, 0, 0, false, {0x80, 0x00}},
        {"white (0, 0) sideways", Sideways, 0, 0, 7, false, 0, 3, true, {0x80, 0x80, 0x80}},
        {"blue (0, 299) sideways", Sideways, 0, 299, 1, false, 0, 0, false, {0x80, 0x00, 0x00}},
        {"red (719, 299) upright", Upright, 719, 299, 2, false, 37, 719, false, {0x10}},
        {"green (9, 5) sideways", Sideways, 9, 5, 4, false, 1, 3 * 6, true, {0x00, 0x00, 0x40}},
    };
    for (const Case& c : cases) {
        PrintRig rig;
        if (c.color) rig.paint([&](DisplayMemory& d) { setPixel(d, c.x, c.y, c.color); });
        rig.ctx.dump.video = c.reverse ? DumpVideo::Reverse : DumpVideo::Normal;
        printPicture(rig.ctx, c.o);
        const std::size_t image = bandImageOffset(c.o, 0, c.band);
        const std::size_t from =
            c.fromEnd ? image + static_cast<std::size_t>(bandColumns(c.o)) - c.at : image + c.at;
        EXPECT_EQ(bytesAt(rig.paper->bytes, from, c.want.size()), c.want) << c.name;
        EXPECT_EQ(rig.paper->bytes, expectedPrintout(rig, c.o, 0, c.reverse, bandCount(c.o))) << c.name;
    }
}

TEST(Printout, RandomPicturesMatchThePixelsInEveryWay) {
    // The fixed seed gives the same four pictures on each run; about four bytes in five are zero,
    // so dots mix with blank stretches.
    std::mt19937 random(14);
    for (PrintOrientation o : {Upright, Sideways})
        for (bool reverse : {false, true}) {
            PrintRig rig;
            rig.paint([&](DisplayMemory& d) {
                for (Plane p : AllPlanes)
                    for (uint8_t& b : d.planeBytes(p).first(CanvasBytes))
                        b = static_cast<uint8_t>(random() % 5 == 0 ? random() : 0);
            });
            const int margin = reverse ? 7 : 0;
            rig.ctx.dump = {static_cast<uint16_t>(margin), reverse ? DumpVideo::Reverse : DumpVideo::Normal};
            printPicture(rig.ctx, o);
            EXPECT_EQ(rig.paper->bytes, expectedPrintout(rig, o, margin, reverse, bandCount(o)))
                << (o == Upright ? "upright" : "sideways") << (reverse ? " reverse" : "");
        }
}

TEST(Printout, AMarginOfFortyComesBeforeEveryBandOnly) {
    PrintRig rig;
    rig.ctx.dump.leftMargin = 40;
    printPicture(rig.ctx, Sideways);
    const auto& s = rig.paper->bytes;
    // Each band takes 946 bytes, so 90 bands with set-up and reset make 85147; the exact size
    // leaves no room for a margin anywhere else.
    ASSERT_EQ(s.size(), 5 + 90 * (40 + 4 + 900 + 2) + 2);
    EXPECT_EQ(bytesAt(s, 0, 5), (std::vector<uint8_t>{0x1B, 0x40, 0x1B, 0x41, 0x08}));
    for (int b = 0; b < 90; ++b) {
        const std::size_t start = 5 + static_cast<std::size_t>(b) * 946;
        EXPECT_EQ(bytesAt(s, start, 40), std::vector<uint8_t>(40, 0x20)) << b;
        EXPECT_EQ(bytesAt(s, start + 40, 4), (std::vector<uint8_t>{0x1B, 0x4C, 0x84, 0x03})) << b;
    }
}

TEST(Printout, AKeyDuringBandTenEndsItAfterThatBandAndIsDropped) {
    PrintRig rig;
    rig.paint(test::paintTestPattern);
    rig.host.keyAtPoll = 10; // the polls after bands 0 to 9 find no key
    printPicture(rig.ctx, Upright);
    // The poll that finds the key is the eleventh, after band 10, so 11 bands come out, with the
    // closing reset.
    EXPECT_EQ(rig.paper->bytes, expectedPrintout(rig, Upright, 0, false, 11));
    EXPECT_FALSE(rig.machine.keyWaiting());
    EXPECT_EQ(rig.paper->finished, std::vector<bool>{true});
}

TEST(Printout, APictureInReverseWithAGridIsPutBackExactly) {
    PrintRig rig;
    rig.paint(test::paintTestPattern);
    rig.ctx.grid.temporary = {true, {100, 40}, 10, 10, 20, 10};
    toggleGrid(rig.ctx);
    const auto before = rig.displayBytes();
    rig.ctx.dump.video = DumpVideo::Reverse;
    printPicture(rig.ctx, Upright);
    EXPECT_EQ(rig.displayBytes(), before);
    // The stream holds the picture without the grid's dots.
    toggleGrid(rig.ctx);
    EXPECT_EQ(rig.paper->bytes, expectedPrintout(rig, Upright, 0, true, 38));
}

TEST(Printout, APrinterNotAvailableGetsNothing) {
    PrintRig rig;
    rig.paint(test::paintTestPattern);
    const auto before = rig.displayBytes();
    rig.paper->connected = false;
    rig.ctx.dump.video = DumpVideo::Reverse;
    printPicture(rig.ctx, Sideways);
    EXPECT_TRUE(rig.paper->bytes.empty());
    EXPECT_EQ(rig.displayBytes(), before);
    // The count goes up before the sink is refused, so 1 means a single attempt to connect.
    EXPECT_EQ(rig.paper->printouts, 1);
}

TEST(Printout, APrinterThatGoesAwayStopsItAtOnceWithoutTheReset) {
    // Bands are 726 bytes here: 0 stops before the set-up, 3 inside it, 4100 in band 5's image and
    // 20000 in band 27's.
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{3}, std::size_t{4100}, std::size_t{20000}}) {
        PrintRig rig;
        rig.paint(test::paintTestPattern);
        const auto before = rig.displayBytes();
        rig.paper->failAfter = failAfter;
        rig.ctx.dump.video = DumpVideo::Reverse;
        printPicture(rig.ctx, Upright);
        auto want = expectedPrintout(rig, Upright, 0, true, 38);
        want.resize(failAfter);
        EXPECT_EQ(rig.paper->bytes, want) << failAfter;
        EXPECT_EQ(rig.displayBytes(), before) << failAfter;
        EXPECT_EQ(rig.paper->finished, std::vector<bool>{false});
        ASSERT_EQ(rig.reports.size(), 1u);
        EXPECT_EQ(rig.reports[0], "the paper ran out");
    }
}

TEST(Printout, ABusyPrinterIsWaitedFor) {
    PrintRig rig;
    rig.paint([](DisplayMemory& d) { setPixel(d, 30, 290, 5); });
    // Fifty writes are refused with nothing taken, so bytes skipped or sent twice while waiting
    // would show.
    rig.paper->fullWrites = 50;
    printPicture(rig.ctx, Sideways);
    EXPECT_EQ(rig.paper->bytes, expectedPrintout(rig, Sideways, 0, false, 90));
}

} // namespace
} // namespace miravelt
