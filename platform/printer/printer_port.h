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
    // The printout is complete (or cut short): close and report. `complete` is
    // false when the printout failed midway.
    virtual void finish(bool complete) = 0;
};

// Opens the destination of a new printout; nothing (with a message, or an
// empty one when no printer is connected) when it cannot be opened.
using PrinterSinkFactory = std::function<std::unique_ptr<PrinterSink>(std::string& message)>;

// "miravelt: MESSAGE" on standard error.
void reportOnStandardError(const std::string& message);

class PrinterPort {
  public:
    // report: where failures go (standard error in the program). abandon: true
    // when the run is to end, so that a printer that stays busy is given up.
    explicit PrinterPort(PrinterSinkFactory factory = {}, std::function<void(const std::string&)> report = {},
                         std::function<bool()> abandon = {});
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    void beginPrintout();
    uint8_t status();         // function 02h
    void print(uint8_t byte); // function 00h: only after a status without bits 7, 5 and 4
    void endPrintout();

  private:
    bool flush();
    void fail(const std::string& message);

    PrinterSinkFactory factory_;
    std::function<void(const std::string&)> report_;
    std::function<bool()> abandon_;
    std::unique_ptr<PrinterSink> sink_;
    std::vector<uint8_t> pending_;
    bool failed_ = false;
};

} // namespace miravelt
