/*
 * Wraps a memory folder so that its changes are reported: a committed file with its bytes, a
 * removed one with null. Writes pass straight through, and a failed commit or removal reports
 * nothing.
 */
#include "hosts/browser/kept_folder.h"

namespace miravelt {

namespace {

class KeptWriter final : public HostWriter {
  public:
    KeptWriter(std::unique_ptr<HostWriter> writer, std::shared_ptr<MemoryFolder> folder, std::string name,
               KeptFolder::Changed changed)
        : writer_(std::move(writer)), folder_(std::move(folder)), name_(std::move(name)),
          changed_(std::move(changed)) {}
    bool write(std::span<const uint8_t> bytes) override { return writer_->write(bytes); }
    bool commit() override {
        if (!writer_->commit()) return false;
        // Read back after the commit, so that the callback gets the whole file and not just the
        // last piece written.
        const auto bytes = folder_->file(name_);
        if (bytes && changed_) changed_(name_, &*bytes);
        return true;
    }

  private:
    std::unique_ptr<HostWriter> writer_;
    // Shared, so the folder lives as long as a writer is open.
    std::shared_ptr<MemoryFolder> folder_;
    std::string name_;
    KeptFolder::Changed changed_;
};

} // namespace

std::unique_ptr<HostWriter> KeptFolder::createFile(const std::string& name) {
    auto writer = folder_->createFile(name);
    if (!writer) return nullptr;
    return std::make_unique<KeptWriter>(std::move(writer), folder_, name, changed_);
}

bool KeptFolder::removeFile(const std::string& name) {
    if (!folder_->removeFile(name)) return false;
    if (changed_) changed_(name, nullptr);
    return true;
}

} // namespace miravelt
