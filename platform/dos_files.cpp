/*
 * Maps 16-bit handles to C streams. Both ways of opening end in adopt(), after which the map owns
 * the stream until close() or the destructor closes it. A handle that is not in the map reads 0
 * bytes and fails a seek.
 */
#include "platform/dos_files.h"

namespace miravelt {

DosFiles::~DosFiles() {
    for (auto& [handle, file] : open_) std::fclose(file);
}

// After 65535 the counter wraps, so the loop passes over 0, the failure value, and handles still
// open.
uint16_t DosFiles::adopt(std::FILE* file) {
    if (!file) return 0;
    while (nextHandle_ == 0 || open_.count(nextHandle_)) ++nextHandle_;
    open_[nextHandle_] = file;
    return nextHandle_++;
}

uint16_t DosFiles::openRead(const std::string& name) {
    if (name.empty()) return 0;
    std::error_code ec;
    // The error_code form gives false for a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(name, ec)) return 0;
    return adopt(std::fopen(name.c_str(), "rb"));
}

uint16_t DosFiles::openProgramFile(const std::string& name) {
    if (uint16_t handle = openRead(name)) return handle;
    if (dataFolder_.empty()) return 0;
    std::error_code ec;
    const auto installed = dataFolder_ / name;
    if (!std::filesystem::is_regular_file(installed, ec)) return 0;
    return adopt(std::fopen(installed.c_str(), "rb"));
}

std::size_t DosFiles::read(uint16_t handle, std::span<uint8_t> into) {
    auto it = open_.find(handle);
    if (it == open_.end()) return 0;
    return std::fread(into.data(), 1, into.size(), it->second);
}

bool DosFiles::seek(uint16_t handle, long offset) {
    auto it = open_.find(handle);
    return it != open_.end() && std::fseek(it->second, offset, SEEK_SET) == 0;
}

void DosFiles::close(uint16_t handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) return;
    std::fclose(it->second);
    open_.erase(it);
}

} // namespace miravelt
