/*
 * Gives a test two ways to one scratch directory: host() opens it as the program's folder, while
 * the other methods place, read and list files there directly through the file system. What one
 * side writes, the other finds.
 */
#pragma once
// A TestFolder on the host's disk: a scratch folder behind the POSIX host folder.

#include "platform/host/posix_folder.h"
#include "support/scenario.h"
#include "support/test_folder.h"

#include <algorithm>
#include <filesystem>

namespace miravelt::test {

class DiskTestFolder final : public TestFolder {
  public:
    std::shared_ptr<HostFolder> host() override { return openPosixFolder(dir_.path()); }
    void put(const std::string& path, const std::vector<uint8_t>& bytes) override {
        std::filesystem::create_directories((dir_ / path).parent_path());
        writeBytes(dir_ / path, bytes);
    }
    void makeFolder(const std::string& path) override { std::filesystem::create_directories(dir_ / path); }
    std::vector<uint8_t> bytes(const std::string& path) const override {
        // A missing file gives the same empty result as a file without bytes.
        return std::filesystem::exists(dir_ / path) ? readBytes(dir_ / path) : std::vector<uint8_t>{};
    }
    std::vector<std::string> names() const override {
        std::vector<std::string> out;
        // Only the top level is listed, folders included; the iterator's order is unspecified,
        // hence the sort.
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    const ScratchDir& dir() const { return dir_; }

    static std::unique_ptr<TestFolder> make() { return std::make_unique<DiskTestFolder>(); }

  private:
    ScratchDir dir_;
};

} // namespace miravelt::test
