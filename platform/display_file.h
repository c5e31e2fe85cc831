#pragma once
// Display memory kept in a host file mapped into the process, so that what is
// drawn survives a crash or a kill, and the next run starts on the picture the
// last one left. The file is locked while in use, and its whole size is
// reserved on the disk when it is made, so that a full disk is refused at the
// start and can never fault a write into the mapping later.

#include "platform/host_file.h"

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

    // Opens and maps the file, or makes it (all zeros) when there is none. A
    // file of any other size, 0 bytes too, is refused and left alone. On
    // failure gives a message for the user.
    bool open(const std::filesystem::path& path, std::string& error);
    std::span<uint8_t> bytes() { return {data_, size_}; }
    void sync();
    // The open file, to tell it from the files a run writes.
    FileIdentity identity() const { return identity_; }

    // The default place: $XDG_STATE_HOME/miravelt/display.mem, or ~/.local/state/...
    static std::filesystem::path defaultPath();

  private:
    bool create(const std::filesystem::path& path, std::string& error);
    void closeFile();

    int fd_ = -1;
    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    FileIdentity identity_{};
};

} // namespace miravelt
