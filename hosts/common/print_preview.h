#pragma once
// miravelt --print-preview FILE.PRN OUT.png: a printer stream drawn as the page.

#include "platform/host/printed_page_png.h"

#include <filesystem>

namespace miravelt {

// The exit status: 0, or 2 when the stream cannot be read or drawn or the PNG not written.
int runPrintPreview(const std::filesystem::path& stream, const std::filesystem::path& image,
                    PageShape shape = PageShape::TrueProportions);

} // namespace miravelt
