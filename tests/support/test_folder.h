#pragma once
// A folder for a DOS drive as a test fills it, in memory here or on the
// host's disk (support/disk_test_folder.h), so that the same cases hold the
// DOS layer to its word over either. Paths are host paths below the folder,
// parts joined by '/'.

#include "platform/memory/memory_folder.h"

#include <memory>
#include <string>
#include <vector>

namespace miravelt::test {

class TestFolder {
  public:
    virtual ~TestFolder() = default;
    virtual std::shared_ptr<HostFolder> host() = 0;
    virtual void put(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // The folder and any folders above it.
    virtual void makeFolder(const std::string& path) = 0;
    // The bytes of a file; empty when there is none.
    virtual std::vector<uint8_t> bytes(const std::string& path) const = 0;
    // The host names at the top of the folder, in byte order.
    virtual std::vector<std::string> names() const = 0;
};

using TestFolderMaker = std::unique_ptr<TestFolder> (*)();

class MemoryTestFolder final : public TestFolder {
  public:
    std::shared_ptr<HostFolder> host() override { return std::make_shared<MemoryFolder>(root_); }
    void put(const std::string& path, const std::vector<uint8_t>& bytes) override {
        auto [folder, name] = walk(path);
        folder.putFile(name, bytes);
    }
    void makeFolder(const std::string& path) override {
        auto [folder, name] = walk(path);
        folder.makeFolder(name);
    }
    std::vector<uint8_t> bytes(const std::string& path) const override {
        auto [folder, name] = walk(path);
        return folder.file(name).value_or(std::vector<uint8_t>{});
    }
    std::vector<std::string> names() const override { return root_.names(); }

    static std::unique_ptr<TestFolder> make() { return std::make_unique<MemoryTestFolder>(); }

  private:
    // The folder holding the path's last part (made on the way), and that part.
    std::pair<MemoryFolder, std::string> walk(const std::string& path) const {
        MemoryFolder folder = root_;
        std::size_t start = 0;
        for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
            folder = folder.makeFolder(path.substr(start, slash - start));
        return {folder, path.substr(start)};
    }
    MemoryFolder root_;
};

} // namespace miravelt::test
