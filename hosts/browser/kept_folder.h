#pragma once
// Drive C: of the page: a folder in memory whose every file made whole and
// every file removed is told to the page, which keeps the folder in its
// storage. The page fills it from its storage before the program starts.

#include "platform/memory/memory_folder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

class KeptFolder final : public HostFolder {
  public:
    // A file's new bytes, or nothing when it was removed.
    using Changed = std::function<void(const std::string& name, const std::vector<uint8_t>* bytes)>;
    KeptFolder(MemoryFolder folder, Changed changed)
        : folder_(std::make_shared<MemoryFolder>(std::move(folder))), changed_(std::move(changed)) {}

    std::vector<HostEntry> list() const override { return folder_->list(); }
    // The page's drive has no folders of its own.
    std::unique_ptr<HostFolder> openFolder(const std::string&) const override { return nullptr; }
    std::unique_ptr<HostReader> openFile(const std::string& name) const override {
        return folder_->openFile(name);
    }
    std::unique_ptr<HostWriter> createFile(const std::string& name) override;
    bool removeFile(const std::string& name) override;
    std::optional<uint64_t> freeKilobytes() const override { return folder_->freeKilobytes(); }

    MemoryFolder& memory() { return *folder_; }

  private:
    std::shared_ptr<MemoryFolder> folder_;
    Changed changed_;
};

} // namespace miravelt
