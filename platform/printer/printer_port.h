#pragma once
// Printer 0 of the BIOS printer service (interrupt 4Bh): the status byte and
// the byte output, over whatever the host gives each printout to.
//
//   status byte   bit 7  not available (no destination, or it failed)
//                 bit 5  out of paper (never reported here)
//                 bit 4  busy: the destination cannot take a byte just now
//
// The BIOS knows no printouts; the host does (a new file or a new command for
// each), so the program marks where one begins and ends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

inline constexpr uint8_t PrinterNotAvailable = 0x80;
inline constexpr uint8_t PrinterOutOfPaper = 0x20;
inline constexpr uint8_t PrinterBusy = 0x10;

// What the person at the host is told of a printout: the whole sentence for
// standard error, and a few words for a window's title (where it went, or why
// it did not print). Either may be empty.
struct PrinterNotice {
    std::string message; // "printout written to /home/me/MIRAVELT-20250101-120000.PRN, its preview to ..."
    std::string summary; // "Printed to MIRAVELT-20250101-120000.PRN", "Not printed: ..."
    bool empty() const { return message.empty() && summary.empty(); }
};
using PrinterReport = std::function<void(const PrinterNotice&)>;

// Where one printout's bytes go on the host.
class PrinterSink {
  public:
    virtual ~PrinterSink() = default;
    enum class Outcome : uint8_t { Taken, Full, Failed };
    // Takes what it can of the bytes without waiting; `taken` says how many.
    // Failed (with a message) when it can take no more bytes at all.
    virtual Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string& message) = 0;
    // Waits a little for room after Full.
    virtual void waitForRoom() {}
    // The printout is complete (or cut short): close, and say where it went.
    // `complete` is false when the printout failed midway.
    virtual PrinterNotice finish(bool complete) = 0;
};

// Opens the destination of a new printout; nothing (with what to tell, or
// nothing to tell when no printer is connected) when it cannot be opened.
using PrinterSinkFactory = std::function<std::unique_ptr<PrinterSink>(PrinterNotice& refusal)>;

// "miravelt: MESSAGE" on standard error, when there is a message.
void reportOnStandardError(const PrinterNotice& notice);

class PrinterPort {
  public:
    // report: where each printout's notice goes (standard error in the program).
    // abandon: true when the run is to end, so that a printer that stays busy
    // is given up.
    explicit PrinterPort(PrinterSinkFactory factory = {}, PrinterReport report = {},
                         std::function<bool()> abandon = {});
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    void beginPrintout();
    uint8_t status();         // function 02h
    void print(uint8_t byte); // function 00h: only after a status without bits 7, 5 and 4
    void endPrintout();

    // A host that shows notices of its own (a window's title) takes them here,
    // and passes them on to the one it replaced.
    const PrinterReport& report() const { return report_; }
    void setReport(PrinterReport report);

  private:
    bool flush();
    void fail(const std::string& message);

    PrinterSinkFactory factory_;
    PrinterReport report_;
    std::function<bool()> abandon_;
    std::unique_ptr<PrinterSink> sink_;
    std::vector<uint8_t> pending_;
    bool failed_ = false;
};

} // namespace miravelt
