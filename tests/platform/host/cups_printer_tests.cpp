// Printing to CUPS queues on a real cupsd on loopback (support/loopback_cups):
// what reaches the queue's device is the PDF of the printed page, dot for dot;
// a queue that refuses the job, or none at all, is a printer that is not
// available; without CUPS, auto prints to files.

#include "platform/host/cups_printer.h"
#include "platform/host/printer_destinations.h"
#include "platform/printer/printed_page.h"
#include "support/loopback_cups.h"
#include "support/scenario.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::LoopbackCups;
using test::ScratchDir;

// A printout as the program makes one, small: two bands at a margin, the second
// with a gap, the spacing changed between them.
std::vector<uint8_t> smallPrintout() {
    std::vector<uint8_t> s = {0x1B, 0x40, 0x1B, 0x41, 0x08};
    for (int band = 0; band < 2; ++band) {
        s.insert(s.end(), static_cast<std::size_t>(3 + band), 0x20);
        s.insert(s.end(), {0x1B, 0x4C, 150, 0});
        for (int c = 0; c < 150; ++c)
            s.push_back(static_cast<uint8_t>(band == 1 && c > 60 && c < 70 ? 0 : c * 37 + band));
        s.insert(s.end(), {0x0D, 0x0A});
        s.insert(s.end(), {0x1B, 0x41, 0x05});
    }
    s.insert(s.end(), {0x1B, 0x40});
    return s;
}

struct Heard {
    std::vector<PrinterNotice> notices;
    PrinterReport report() {
        return [this](const PrinterNotice& n) { notices.push_back(n); };
    }
    std::string said() const {
        std::string all;
        for (const auto& n : notices) all += n.message + " | " + n.summary + "\n";
        return all;
    }
};

// Sends the printout as the program does; how many bytes the printer took.
std::size_t printOut(PrinterPort& port, const std::vector<uint8_t>& bytes) {
    port.beginPrintout();
    std::size_t sent = 0;
    for (uint8_t b : bytes) {
        uint8_t status = 0;
        while ((status = port.status()) & PrinterBusy) {
        }
        if (status & PrinterNotAvailable) break;
        port.print(b);
        ++sent;
    }
    port.endPrintout();
    return sent;
}

PrinterSetting settingFor(const std::string& text, const std::string& server) {
    std::string error;
    auto setting = parsePrinterSetting(text, error);
    EXPECT_TRUE(setting) << error;
    setting->cupsServer = server;
    return *setting;
}

class CupsPrinter : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto why = LoopbackCups::missing()) GTEST_SKIP() << *why;
        // The user's own choice of a default queue must not lead the tests elsewhere.
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        setenv("HOME", home.path().c_str(), 1);
        cups = std::make_unique<LoopbackCups>();
        ASSERT_TRUE(cups->running()) << cups->failure();
    }
    ScratchDir home;
    std::unique_ptr<LoopbackCups> cups;
};

TEST_F(CupsPrinter, APrintoutReachesTheQueueAsThePdfOfItsPage) {
    const auto stream = smallPrintout();
    const PrintedPage page = *interpretPrinterStream(stream).page;
    // The queue by name, the default queue, and auto where there is one.
    for (const char* option : {"cups:loop", "cups", "auto"}) {
        SCOPED_TRACE(option);
        ScratchDir files;
        Heard heard;
        PrinterSetting setting = settingFor(option, cups->server());
        setting.folder = files.path();
        PrinterPort port(printerSinkFactory(setting), heard.report());
        EXPECT_EQ(printOut(port, stream), stream.size()) << heard.said();
        ASSERT_EQ(heard.notices.size(), 1u) << heard.said();
        EXPECT_EQ(heard.notices[0].summary, "Printed to loop");
        EXPECT_TRUE(heard.notices[0].message.starts_with("printout sent to the CUPS queue loop as job "))
            << heard.said();
        const auto job = cups->nextJob();
        ASSERT_TRUE(job) << "nothing reached the device";
        ASSERT_TRUE(std::string(job->begin(), job->end()).starts_with("%PDF-"));
        EXPECT_TRUE(std::filesystem::is_empty(files.path())) << "no file besides";
        if (!test::pdftoppmInstalled()) continue;
        test::writeBytes(files / "job.pdf", *job);
        const auto drawn = test::renderPdfPage(files / "job.pdf", 1);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(test::pageMisses(page, *drawn), 0);
    }
}

TEST_F(CupsPrinter, AQueueThatRefusesTheJobOrIsNotThereIsNotAvailable) {
    struct Case {
        const char* option;
        const char* message;
        const char* summary;
    };
    const Case cases[] = {
        {"cups:closed", "printer: the CUPS queue closed refuses the job (",
         "Not printed: closed refuses jobs"},
        {"cups:nosuch", "printer: CUPS has no queue nosuch; nothing printed",
         "Not printed: no printer nosuch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Heard heard;
        PrinterPort port(printerSinkFactory(settingFor(c.option, cups->server())), heard.report());
        port.beginPrintout();
        EXPECT_EQ(port.status(), PrinterNotAvailable);
        port.endPrintout();
        ASSERT_EQ(heard.notices.size(), 1u) << heard.said();
        EXPECT_TRUE(heard.notices[0].message.starts_with(c.message)) << heard.said();
        EXPECT_TRUE(heard.notices[0].message.ends_with("; nothing printed")) << heard.said();
        EXPECT_EQ(heard.notices[0].summary, c.summary);
    }
    // A printout cut short cancels its job: nothing of it is printed.
    CupsJobResult cut = openCupsJob({"loop", cups->server()});
    ASSERT_TRUE(cut.sink) << cut.refusal.message;
    std::size_t taken = 0;
    std::string message;
    const auto stream = smallPrintout();
    cut.sink->write(stream, taken, message);
    const PrinterNotice notice = cut.sink->finish(false);
    EXPECT_NE(notice.message.find("is cancelled"), std::string::npos) << notice.message;
    EXPECT_EQ(notice.summary, "Not printed to loop");
    cut.sink.reset();

    // The next job to reach the device is the next one printed: none came before it.
    Heard heard;
    PrinterPort port(printerSinkFactory(settingFor("cups:loop", cups->server())), heard.report());
    const std::vector<uint8_t> marker = {0x1B, 0x4C, 1, 0, 0xFF};
    ASSERT_EQ(printOut(port, marker), marker.size());
    const auto job = cups->nextJob();
    ASSERT_TRUE(job);
    ScratchDir dir;
    test::writeBytes(dir / "job.pdf", *job);
    if (!test::pdftoppmInstalled()) return;
    const auto drawn = test::renderPdfPage(dir / "job.pdf", 1);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(test::pageMisses(*interpretPrinterStream(marker).page, *drawn), 0)
        << "the job of the one-column printout";
}

// Without a server (nobody listens at the port), auto makes files as without
// the option, and cups is a printer that is not available.
TEST(CupsPrinterAbsent, AutoPrintsToFilesAndCupsIsNotAvailable) {
    const std::string nobody = "127.0.0.1:1";
    const auto stream = smallPrintout();
    ScratchDir dir;
    Heard heard;
    PrinterSetting automatic = settingFor("auto", nobody);
    automatic.folder = dir.path();
    PrinterPort port(printerSinkFactory(automatic), heard.report());
    EXPECT_EQ(printOut(port, stream), stream.size());
    ASSERT_EQ(heard.notices.size(), 1u) << heard.said();
    EXPECT_TRUE(heard.notices[0].summary.starts_with("Printed to MIRAVELT-")) << heard.said();
    EXPECT_TRUE(heard.notices[0].summary.ends_with(".PRN")) << heard.said();

    Heard refused;
    PrinterPort cups(printerSinkFactory(settingFor("cups", nobody)), refused.report());
    EXPECT_EQ(printOut(cups, stream), 0u);
    ASSERT_EQ(refused.notices.size(), 1u) << refused.said();
    EXPECT_TRUE(refused.notices[0].message.starts_with("printer: cannot reach CUPS at 127.0.0.1:1 ("))
        << refused.said();
    EXPECT_EQ(refused.notices[0].summary, "Not printed: CUPS cannot be reached");
}

} // namespace
} // namespace miravelt
