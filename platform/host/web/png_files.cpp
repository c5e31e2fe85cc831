// The PNG files of platform/host's services (png_writer, printed_page_png) in
// the WebAssembly builds: encoded by png_encoding, written whole.

#include "platform/host/host_files.h"
#include "platform/host/png_writer.h"
#include "platform/host/printed_page_png.h"

namespace miravelt {

bool writePng(const std::filesystem::path& path, std::span<const uint32_t> pixels, int width, int height,
              std::string& error) {
    const auto file = encodePng(pixels, width, height);
    if (!file) {
        error = "cannot encode the screen as PNG";
        return false;
    }
    return writeFileReplacing(path, *file, error);
}

bool writePrintedPagePng(const std::filesystem::path& path, const PrintedPage& page, std::string& error,
                         PageShape shape) {
    const auto bytes = encodePrintedPagePng(page, error, shape);
    return bytes && writeHostFile(path, *bytes, error);
}

} // namespace miravelt
