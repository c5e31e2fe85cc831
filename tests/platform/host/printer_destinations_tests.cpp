// The printer port's status and its destinations on the host.

#include "platform/host/printer_destinations.h"
#include "platform/printer/printer_port.h"
#include "support/loopback_cups.h"
#include "support/scenario.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::readBytes;
using test::ScratchDir;

// Sends printouts through a PrinterPort one byte at a time and checks where they end up: in a
// file, a command's standard input, a new file with its preview, or the pages of a PDF. For most
// tests portFor turns an option's text into a port whose notices are gathered in a Reports, and
// printOut then plays the program's part. The Reports must outlive the port and stay where it is,
// because the port's callback holds a pointer to it. The last test puts its own sink behind the
// port to hold it in the busy state.
struct Reports {
    std::vector<std::string> lines;     // the messages for standard error
    std::vector<std::string> summaries; // the words for a window's title
    PrinterReport sink() {
        return [this](const PrinterNotice& n) {
            // A notice with an empty message still adds its summary, so the two vectors can differ
            // in length.
            if (!n.message.empty()) lines.push_back(n.message);
            summaries.push_back(n.summary);
        };
    }
    bool mention(const std::string& text) const {
        return std::ranges::any_of(lines,
                                   [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

// Plain i * 7 would repeat every 256 bytes; the slowly growing i / 251 shifts it, so byte 0 is 0
// but byte 256 is 1, and a lost or doubled block shows up. A shorter run is the beginning of a
// longer one, which lets a cut printout be compared with someBytes of the smaller length.
std::vector<uint8_t> someBytes(std::size_t n) {
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

// One printout through the port as the program sends it; the bytes it took.
std::size_t printOut(PrinterPort& port, const std::vector<uint8_t>& bytes) {
    port.beginPrintout();
    std::size_t sent = 0;
    for (uint8_t b : bytes) {
        uint8_t status = 0;
        // This wait has no time limit of its own, so a sink that stays full must not be driven
        // through printOut.
        while ((status = port.status()) & PrinterBusy) {
        }
        // Status is asked before each byte, so a refused byte is neither sent nor counted. The
        // printout is still ended after the break.
        if (status & PrinterNotAvailable) break;
        port.print(b);
        ++sent;
    }
    port.endPrintout();
    return sent;
}

// An empty text stands for no option at all and skips the parser, which refuses "". The default
// setting is used instead, with folder as the place for its files.
PrinterPort portFor(const std::string& option, Reports& reports, std::filesystem::path folder = {}) {
    std::string error;
    auto setting = option.empty() ? PrinterSetting{} : parsePrinterSetting(option, error);
    EXPECT_TRUE(setting) << error;
    setting->folder = std::move(folder);
    return PrinterPort(printerSinkFactory(*setting), reports.sink());
}

TEST(PrinterSetting, TheOptionNamesADestination) {
    std::string error;
    using Kind = PrinterSetting::Kind;
    // A kind of nullopt marks a text the parser must refuse; its target is then not looked at.
    struct Case {
        const char* text;
        std::optional<Kind> kind;
        const char* target;
    };
    // The ending .pdf counts in either case, but only after a name: ".pdf" and "dir/.pdf" are
    // plain files to append to. A file called cups is reached by writing "./cups".
    const Case cases[] = {{"none", Kind::None, ""},
                          {"/dev/usb/lp0", Kind::AppendFile, "/dev/usb/lp0"},
                          {"out.prn", Kind::AppendFile, "out.prn"},
                          {"out.pdf", Kind::PdfFile, "out.pdf"},
                          {"/tmp/Out.PDF", Kind::PdfFile, "/tmp/Out.PDF"},
                          {".pdf", Kind::AppendFile, ".pdf"},
                          {"dir/.pdf", Kind::AppendFile, "dir/.pdf"},
                          {"pdf", Kind::AppendFile, "pdf"},
                          {"cups", Kind::Cups, ""},
                          {"cups:office", Kind::Cups, "office"},
                          {"cups:office/draft", Kind::Cups, "office/draft"},
                          {"cups:HP_LaserJet-2", Kind::Cups, "HP_LaserJet-2"},
                          {"./cups", Kind::AppendFile, "./cups"},
                          {"auto", Kind::Auto, ""},
                          {"|lp -d QUEUE -o raw", Kind::Command, "lp -d QUEUE -o raw"},
                          // A queue's name is one word of printable characters, an instance after one slash.
                          {"cups:", std::nullopt, ""},
                          {"cups:two words", std::nullopt, ""},
                          {"cups:a;b", Kind::Cups, "a;b"},
                          {"cups:a#b", std::nullopt, ""},
                          {"cups:a\\b", std::nullopt, ""},
                          {"cups:/draft", std::nullopt, ""},
                          {"cups:office/", std::nullopt, ""},
                          {"cups:a/b/c", std::nullopt, ""},
                          {"cups:tab\there", std::nullopt, ""},
                          {"|", std::nullopt, ""},
                          {"|  ", std::nullopt, ""},
                          {"", std::nullopt, ""}};
    for (const Case& c : cases) {
        const auto s = parsePrinterSetting(c.text, error);
        // Stops the test on a mismatch, since the lines after it read both optionals.
        ASSERT_EQ(s.has_value(), c.kind.has_value()) << c.text;
        if (!s) continue;
        EXPECT_EQ(s->kind, *c.kind) << c.text;
        EXPECT_EQ(s->target, c.target) << c.text;
    }
}

TEST(PrinterPort, NoDestinationIsNotAvailable) {
    PrinterPort unconnected;
    unconnected.beginPrintout();
    EXPECT_EQ(unconnected.status(), PrinterNotAvailable);
    unconnected.endPrintout();
    Reports reports;
    PrinterPort none = portFor("none", reports);
    EXPECT_EQ(printOut(none, someBytes(10)), 0u);
    EXPECT_TRUE(reports.mention("--printer none"));
}

TEST(PrinterPort, AFileIsAppendedToByEveryPrintout) {
    ScratchDir dir;
    Reports reports;
    const auto path = (dir / "printer.prn").string();
    PrinterPort port = portFor(path, reports);
    const auto first = someBytes(5000);
    const auto second = someBytes(20);
    EXPECT_EQ(printOut(port, first), first.size());
    EXPECT_EQ(printOut(port, second), second.size());
    auto both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(readBytes(path), both);
    // Each printout gives its own message, so the same text is expected twice.
    EXPECT_EQ(reports.lines, std::vector<std::string>(2, "printout appended to " + path));
}

TEST(PrinterPort, AFileThatCannotBeOpenedIsNotAvailable) {
    ScratchDir dir;
    // The first path lies in a folder that does not exist; the second is itself a folder.
    for (const std::string& path : {(dir / "no-folder" / "x.prn").string(), dir.path().string()}) {
        Reports reports;
        PrinterPort port = portFor(path, reports);
        EXPECT_EQ(printOut(port, someBytes(10)), 0u) << path;
        EXPECT_TRUE(reports.mention("nothing printed")) << path;
    }
}

TEST(PrinterPort, ACommandReceivesTheBytesOnItsStandardInput) {
    ScratchDir dir;
    Reports reports;
    PrinterPort port = portFor("|cat > '" + (dir / "got.prn").string() + "'", reports);
    // Far more than a Linux pipe holds by default (64 KB), so the printout gets through only while
    // cat keeps reading.
    const auto bytes = someBytes(300000);
    EXPECT_EQ(printOut(port, bytes), bytes.size());
    // Read straight after the printout, so ending it has to wait until the command has finished
    // writing.
    EXPECT_EQ(readBytes(dir / "got.prn"), bytes);
    EXPECT_TRUE(reports.lines.empty());
    // A second printout starts the command again.
    EXPECT_EQ(printOut(port, someBytes(3)), 3u);
    // The shell's > empties the file each time, so only the three new bytes are left.
    EXPECT_EQ(readBytes(dir / "got.prn"), someBytes(3));
}

TEST(PrinterPort, ACommandThatEndsEarlyStopsThePrintout) {
    ScratchDir dir;
    Reports reports;
    PrinterPort port = portFor("|head -c 1000 > '" + (dir / "got.prn").string() + "'", reports);
    const auto bytes = someBytes(300000);
    const std::size_t sent = printOut(port, bytes);
    // How many bytes are taken varies from run to run, because the pipe accepts some that head
    // never reads. Only the file's 1,000 bytes are exact.
    EXPECT_LT(sent, bytes.size());
    EXPECT_TRUE(reports.mention("stopped taking bytes")) << (reports.lines.empty() ? "" : reports.lines[0]);
    EXPECT_EQ(readBytes(dir / "got.prn"), someBytes(1000));
}

TEST(PrinterPort, ACommandThatFailsIsReported) {
    // The first command reads everything and then fails; the second cannot be started by the
    // shell. The count from printOut is ignored, as the second may end before all bytes are sent.
    for (const char* command : {"|cat >/dev/null; exit 3", "|no-such-command-for-miravelt 2>/dev/null"}) {
        Reports reports;
        PrinterPort port = portFor(command, reports);
        printOut(port, someBytes(100));
        EXPECT_TRUE(reports.mention("ended with status")) << command;
    }
}

TEST(PrinterPort, EachPrintoutWithoutTheOptionIsANewFileWithItsPreview) {
    ScratchDir dir;
    Reports reports;
    PrinterPort port = portFor("", reports, dir.path());
    const std::vector<uint8_t> stream = {0x1B, 0x40, 0x1B, 0x41, 0x08, 0x1B, 0x4C,
                                         0x01, 0x00, 0x80, 0x0D, 0x0A, 0x1B, 0x40};
    EXPECT_EQ(printOut(port, stream), stream.size());
    EXPECT_EQ(printOut(port, stream), stream.size());
    std::vector<std::filesystem::path> printouts;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == ".PRN") printouts.push_back(entry.path());
    ASSERT_EQ(printouts.size(), 2u);
    for (const auto& path : printouts) {
        // MIRAVELT-YYYYmmdd-HHMMSS.PRN; a second one in the same second gets -2 after the time.
        const std::string name = path.filename();
        // MIRAVELT- is 9 characters, the date 8, the dash 1, the time 6 and .PRN 4: 28 in all. A
        // "-2" sits at position 24, just after the time, and makes it 30.
        EXPECT_TRUE(name.size() == 28 || (name.size() == 30 && name.substr(24, 2) == "-2")) << name;
        EXPECT_TRUE(name.starts_with("MIRAVELT-20")) << name;
        EXPECT_EQ(readBytes(path), stream);
        // replace_extension changes the path it is called on, so it works on a copy.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path).replace_extension(".png"))) << name;
        EXPECT_TRUE(reports.mention("printout written to " + path.string() + ", its preview to")) << name;
        // Exactly one, so neither printout may be announced under the other's name.
        EXPECT_TRUE(std::ranges::count(reports.summaries, "Printed to " + name) == 1) << name;
    }
    EXPECT_EQ(reports.lines.size(), 2u);
}

// FILE.pdf: every printout of the run a page of it, drawn as the preview draws it.
TEST(PrinterPort, APdfFileHoldsThePageOfEveryPrintoutOfTheRun) {
    ScratchDir dir;
    const auto path = dir / "printouts.pdf";
    // Unlike a plain file, which is appended to, a PDF must lose its old contents.
    test::writeBytes(path, {'o', 'l', 'd'});
    const std::vector<uint8_t> first = {0x1B, 0x40, 0x20, 0x1B, 0x4C, 0x02, 0x00, 0x81, 0x7E, 0x0D, 0x0A};
    const std::vector<uint8_t> second = {0x1B, 0x41, 0x03, 0x0A, 0x1B, 0x4C, 0x03, 0x00, 0xFF, 0x00, 0x0F};
    Reports reports;
    {
        // The port lives only in this block, so the file is read after the run's port is gone.
        PrinterPort port = portFor(path.string(), reports);
        EXPECT_EQ(printOut(port, first), first.size());
        EXPECT_EQ(printOut(port, second), second.size());
    }
    EXPECT_EQ(reports.summaries, (std::vector<std::string>{"Printed to printouts.pdf, page 1",
                                                           "Printed to printouts.pdf, page 2"}));
    EXPECT_TRUE(reports.mention("printout written to " + path.string() + " (page 2)"));
    const auto pdf = readBytes(path);
    ASSERT_TRUE(std::string(pdf.begin(), pdf.end()).starts_with("%PDF-")) << "the old file is replaced";
    if (!test::pdftoppmInstalled())
        GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
    for (const auto& [stream, number] : {std::pair{first, 1}, std::pair{second, 2}}) {
        const auto drawn = test::renderPdfPage(path, number);
        ASSERT_TRUE(drawn) << number;
        // The expected page comes from interpreting the same bytes again, apart from the port.
        EXPECT_EQ(test::pageMisses(*interpretPrinterStream(stream).page, *drawn), 0) << number;
    }
    EXPECT_FALSE(test::renderPdfPage(path, 3));

    // A file that cannot be made is a printer that is not available.
    Reports refused;
    PrinterPort nowhere = portFor((dir / "no-folder" / "x.pdf").string(), refused);
    EXPECT_EQ(printOut(nowhere, first), 0u);
    EXPECT_TRUE(refused.mention("nothing printed"));
    // The summary gives the bare file name without its folder.
    EXPECT_EQ(refused.summaries, std::vector<std::string>{"Not printed: cannot write x.pdf"});
}

TEST(PrinterPort, AFolderThatCannotBeWrittenGetsNothing) {
    Reports reports;
    // Linux lets nobody create files in /proc, not even root, so this holds for whoever runs the
    // tests.
    PrinterPort port = portFor("", reports, "/proc");
    EXPECT_EQ(printOut(port, someBytes(10)), 0u);
    EXPECT_TRUE(reports.mention("nothing printed"));
}

TEST(PrinterPort, ABusyPrinterIsGivenUpWhenTheRunEnds) {
    // Takes no byte and always answers Full, which keeps the port's own buffer from draining.
    struct NeverRoom : PrinterSink {
        Outcome write(std::span<const uint8_t>, std::size_t& taken, std::string&) override {
            taken = 0;
            return Outcome::Full;
        }
        PrinterNotice finish(bool complete) override {
            finished = complete ? 1 : 0;
            return {};
        }
        // A reference to the test's variable, so the result can be read without access to the
        // sink, which the port owns. It stays -1 until finish is called, then holds 1 for a
        // complete printout or 0 for one cut short.
        int& finished;
        explicit NeverRoom(int& f) : finished(f) {}
    };
    int finished = -1;
    bool ending = false;
    Reports reports;
    // The last argument is the port's question whether the run is ending; it reads the variable by
    // reference, so the test can change the answer midway.
    PrinterPort port([&](PrinterNotice&) { return std::make_unique<NeverRoom>(finished); }, reports.sink(),
                     [&] { return ending; });
    port.beginPrintout();
    // The port itself holds 4,096 bytes while the sink takes none. Status must be 0 before each of
    // them and turn busy only after the last.
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(port.status(), 0) << i;
        port.print(0);
    }
    EXPECT_EQ(port.status(), PrinterBusy);
    ending = true;
    // The same full port now answers not available instead of busy, which is what lets a program
    // waiting for room stop.
    EXPECT_EQ(port.status(), PrinterNotAvailable);
    port.endPrintout();
    // finish was called with false, because the bytes still held were never taken.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(reports.mention("cut short"));
}

} // namespace
} // namespace miravelt
