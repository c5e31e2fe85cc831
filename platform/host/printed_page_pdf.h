#pragma once
// Printed pages as a PDF, through cairo: each page at the size the paper
// shows it, a dot 1/120 inch across and 1/72 inch down (0.6 by 1 PDF point),
// black dots on white paper, one PDF page for each printed page. A page is
// as long as the paper fed and as wide as the widest line, made up to a whole
// five dots (3 points; up to 1/30 inch of white to the right).
//
// The same pages give the same bytes: the file records no date and no name.

#include "platform/printer/printed_page.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// The PDF's bytes, or nothing and a message; at least one page.
std::optional<std::vector<uint8_t>> encodePrintedPagesPdf(std::span<const PrintedPage> pages,
                                                          std::string& error);
// The same written to a file whole (host_files); on failure the old file is untouched.
bool writePrintedPagesPdf(const std::filesystem::path& path, std::span<const PrintedPage> pages,
                          std::string& error);

} // namespace miravelt
