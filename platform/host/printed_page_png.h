#pragma once
// The printed page as a PNG file: one pixel a dot position.

#include "platform/printer/printed_page.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

// Black dots on white, one bit a pixel, with the dot pitch recorded in pHYs:
// the PNG file's bytes, or nothing and a message.
std::optional<std::vector<uint8_t>> encodePrintedPagePng(const PrintedPage& page, std::string& error);
// The same written to a file; on failure no file is left behind.
bool writePrintedPagePng(const std::filesystem::path& path, const PrintedPage& page, std::string& error);

} // namespace miravelt
