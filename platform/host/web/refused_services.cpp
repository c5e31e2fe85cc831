// The host services of platform/host that the WebAssembly builds cannot have,
// each refused with a message that says so: CUPS queues (cups_printer: no
// libcups), PDF files of printouts (page_sink: no cairo) and reading a PNG
// file (png_image: no libpng).

#include "platform/host/cups_printer.h"
#include "platform/host/page_sink.h"
#include "platform/host/png_image.h"

#include <cstring>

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

std::optional<PngPixels> decodePng(std::span<const uint8_t> file, std::string& error) {
    static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < 8 || std::memcmp(file.data(), Signature, 8) != 0)
        error = "not a PNG file";
    else
        error = "reading PNG files is not available in this build (it has no libpng)";
    return std::nullopt;
}

} // namespace miravelt
