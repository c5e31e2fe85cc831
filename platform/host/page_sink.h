#pragma once
// Printouts that reach the host as the pages they make, not as printer bytes:
// each printout's bytes are kept in memory and, once it is complete, drawn as
// the page a dot-matrix printer would put on paper (printed_page), which the
// destination then prints. The PDF file destination is one.

#include "platform/printer/printed_page.h"
#include "platform/printer/printer_port.h"

#include <filesystem>
#include <string>
#include <vector>

namespace miravelt {

// Far more than any printout of the program (a sideways one is about 86 KB).
inline constexpr std::size_t MaxPageStreamBytes = 16u << 20;

class PageSink : public PrinterSink {
  public:
    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string& message) override;
    PrinterNotice finish(bool complete) final;

  protected:
    // The complete printout's page: print it and say where it went.
    virtual PrinterNotice print(const PrintedPage& page) = 0;
    // Nothing is printed: the printout failed midway, or its bytes make no
    // page (`why`, for standard error).
    virtual PrinterNotice drop(const std::string& why) = 0;

  private:
    std::vector<uint8_t> stream_;
};

// FILE.pdf: every printout of the run a page of the file, the file rewritten
// whole after each (one from an earlier run is replaced by the first).
PrinterSinkFactory pdfFileSinkFactory(const std::filesystem::path& path);

} // namespace miravelt
