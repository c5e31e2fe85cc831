/*
 * Reads a printer stream whole into memory, has it interpreted as a page and writes that page as a
 * PNG. Each step that fails prints its reason to stderr and returns 2 before the next begins.
 */
#include "hosts/common/print_preview.h"

#include "platform/host/printed_page_png.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace miravelt {

namespace {
// Far more than many printouts appended to one file.
constexpr std::uintmax_t MaxStreamBytes = 256u << 20;
} // namespace

int runPrintPreview(const std::filesystem::path& stream, const std::filesystem::path& image,
                    PageShape shape) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(stream, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > MaxStreamBytes) {
        std::fprintf(stderr, "miravelt: cannot read %s: %s\n", stream.c_str(),
                     ec ? ec.message().c_str() : "larger than 256 MB");
        return 2;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(stream, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers both a file that did not open and one that ended short of the measured size.
    // An empty file passes, leaving the verdict to interpretPrinterStream.
    if (!in) {
        std::fprintf(stderr, "miravelt: cannot read %s\n", stream.c_str());
        return 2;
    }
    const PrintedPageResult page = interpretPrinterStream(bytes);
    if (!page.page) {
        std::fprintf(stderr, "miravelt: %s: %s\n", stream.c_str(), page.error.c_str());
        return 2;
    }
    std::string error;
    if (!writePrintedPagePng(image, *page.page, error, shape)) {
        std::fprintf(stderr, "miravelt: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

} // namespace miravelt
