#pragma once
// Runs the built program headless on a script and reads back what it left.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace miravelt::test {

struct ScenarioRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A fresh folder for one test's files, removed afterwards.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Writes the script into the folder and runs the program there on the display file.
ScenarioRun runScript(const ScratchDir& dir, const std::string& script,
                      const std::vector<std::string>& extraArgs = {},
                      const std::string& displayName = "display.mem");

// A display memory whose Canvas holds a pattern that differs in every plane and row.
std::vector<uint8_t> patternedDisplay();

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The text of one row of the text screen in a dump.
std::string dumpTextRow(const std::vector<uint8_t>& dump, int row);
uint8_t dumpPixel(const std::vector<uint8_t>& dump, int x, int y);

} // namespace miravelt::test
