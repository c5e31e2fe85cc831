#pragma once
// MS-DOS file handles over the host's files. Names are DOS names: a bare name
// is looked up in the current directory.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <string>

namespace miravelt {

class DosFiles {
  public:
    // programDataFolder: where the installed program keeps its own files.
    explicit DosFiles(std::filesystem::path programDataFolder = {})
        : dataFolder_(std::move(programDataFolder)) {}
    ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    // Open for reading; 0 on failure (handle numbers start at 5 as under DOS).
    uint16_t openRead(const std::string& name);
    // Open one of the program's own files: the current directory first, then the data folder.
    uint16_t openProgramFile(const std::string& name);
    // Bytes read, 0 at the end of the file or on failure.
    std::size_t read(uint16_t handle, std::span<uint8_t> into);
    bool seek(uint16_t handle, long offset);
    void close(uint16_t handle);

  private:
    uint16_t adopt(std::FILE* file);
    std::filesystem::path dataFolder_;
    std::map<uint16_t, std::FILE*> open_;
    uint16_t nextHandle_ = 5;
};

} // namespace miravelt
