#pragma once
// Where the printer port's printouts go on the host:
//
//   (no option)     a new file MIRAVELT-YYYYmmdd-HHMMSS.PRN in the current directory for
//                   each printout, with its preview MIRAVELT-YYYYmmdd-HHMMSS.png beside it
//   PATH            each printout appended to PATH: a file, or a device such as /dev/usb/lp0
//   FILE.pdf        (a path ending in .pdf, in any case) the printed page of every printout
//                   of the run, one a page, the file rewritten whole after each (page_sink)
//   cups            the page of each printout as a PDF to the user's default CUPS queue
//   cups:QUEUE      ... to the CUPS queue QUEUE (QUEUE/INSTANCE for an instance) (cups_printer)
//   auto            the default CUPS queue when there is one, a new file as above otherwise
//   |COMMAND        COMMAND started through the shell for each printout, the bytes on its
//                   standard input (the person running the program gives it)
//   none            no printer: the port reports it is not available
//
// Every file written and every failure is told in the notice of its printout.

#include "platform/printer/printer_port.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace miravelt {

struct PrinterSetting {
    enum class Kind : uint8_t { NewFile, AppendFile, PdfFile, Cups, Auto, Command, None };
    Kind kind = Kind::NewFile;
    std::string target;           // the path, the command, or the CUPS queue (empty: the default one)
    std::filesystem::path folder; // NewFile and Auto: where new files go, the current directory when empty
    std::string cupsServer;       // Cups and Auto: the CUPS server; empty: the one CUPS is set up for
};

// The text of --printer; nothing (with a message) when it names no destination.
std::optional<PrinterSetting> parsePrinterSetting(std::string_view text, std::string& error);

PrinterSinkFactory printerSinkFactory(const PrinterSetting& setting);

} // namespace miravelt
