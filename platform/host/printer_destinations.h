#pragma once
// Where the printer port's printouts go on the host:
//
//   (no option)     a new file MIRAVELT-YYYYmmdd-HHMMSS.PRN in the current directory for
//                   each printout, with its preview MIRAVELT-YYYYmmdd-HHMMSS.png beside it
//   PATH            each printout appended to PATH: a file, or a device such as /dev/usb/lp0
//   |COMMAND        COMMAND started through the shell for each printout, the bytes on its
//                   standard input (the person running the program gives it)
//   none            no printer: the port reports it is not available
//
// Every file written and every failure is reported through `report`.

#include "platform/printer/printer_port.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace miravelt {

struct PrinterSetting {
    enum class Kind : uint8_t { NewFile, AppendFile, Command, None };
    Kind kind = Kind::NewFile;
    std::string target;           // the path or the command
    std::filesystem::path folder; // NewFile: where the files go, the current directory when empty
};

// The text of --printer; nothing (with a message) when it names no destination.
std::optional<PrinterSetting> parsePrinterSetting(std::string_view text, std::string& error);

PrinterSinkFactory printerSinkFactory(const PrinterSetting& setting,
                                      std::function<void(const std::string&)> report);

} // namespace miravelt
