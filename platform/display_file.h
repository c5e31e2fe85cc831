#pragma once
// Display memory kept in a host file mapped into the process, so that what is
// drawn survives a crash or a kill, and the next run starts on the picture the
// last one left. The file is locked while in use.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace miravelt {

class DisplayFile {
  public:
    DisplayFile() = default;
    ~DisplayFile();
    DisplayFile(const DisplayFile&) = delete;
    DisplayFile& operator=(const DisplayFile&) = delete;

    // Opens (or creates, all zeros) and maps the file. On failure gives a
    // message for the user and leaves the file as it was.
    bool open(const std::filesystem::path& path, std::string& error);
    std::span<uint8_t> bytes() { return {data_, size_}; }
    void sync();

    // The default place: $XDG_STATE_HOME/miravelt/display.mem, or ~/.local/state/...
    static std::filesystem::path defaultPath();

  private:
    int fd_ = -1;
    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace miravelt
