// The host services of platform/host that the WebAssembly builds cannot have,
// each refused with a message that says so: CUPS queues (cups_printer: no
// libcups) and PDF files of printouts (page_sink: no cairo).

#include "platform/host/cups_printer.h"
#include "platform/host/page_sink.h"

namespace miravelt {

// As on a host without CUPS: --printer auto then prints to files.
CupsJobResult openCupsJob(const CupsQueue&) {
    CupsJobResult result;
    result.refusal = {
        "printer: CUPS queues are not available in this build (it has no libcups); nothing printed",
        "Not printed: no CUPS in this build"};
    result.noQueue = true;
    return result;
}

PrinterSinkFactory pdfFileSinkFactory(const std::filesystem::path& path) {
    return [path](PrinterNotice& refusal) -> std::unique_ptr<PrinterSink> {
        refusal = {"printer file " + path.string() +
                       ": PDF files are not available in this build (it has no cairo); nothing printed",
                   "Not printed: no PDF files in this build"};
        return nullptr;
    };
}

} // namespace miravelt
