#pragma once
// Host folders kept in memory: the drives of a machine that has no disk of
// its own (a test, a page in the browser before its storage is read). A
// folder and everything opened from it share one tree, so a file written
// through one folder is seen through every other.

#include "platform/dos/host_folder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

class MemoryFolder final : public HostFolder {
  public:
    // An empty folder, the root of a tree of its own.
    MemoryFolder();

    std::vector<HostEntry> list() const override;
    std::unique_ptr<HostFolder> openFolder(const std::string& name) const override;
    std::unique_ptr<HostReader> openFile(const std::string& name) const override;
    std::unique_ptr<HostWriter> createFile(const std::string& name) override;
    bool removeFile(const std::string& name) override;
    std::optional<uint64_t> freeKilobytes() const override;

    // What the host (or a test) puts in and takes out, by host name.
    void putFile(const std::string& name, std::vector<uint8_t> bytes);
    // The folder of that name in this one, made when there is none.
    MemoryFolder makeFolder(const std::string& name);
    std::optional<std::vector<uint8_t>> file(const std::string& name) const;
    // Every name in this folder, files and folders, in byte order.
    std::vector<std::string> names() const;

    // The storage's room, for the whole tree: a write that would pass it
    // fails as on a full disk. Unlimited at first.
    void setCapacityBytes(std::optional<uint64_t> capacity);
    // From now on every write (true) or commit fails, as a disk that breaks.
    void failWrites(bool fail);
    void failCommits(bool fail);

    struct Node;
    struct Tree;

  private:
    MemoryFolder(std::shared_ptr<Tree> tree, std::shared_ptr<Node> node);

    std::shared_ptr<Tree> tree_;
    std::shared_ptr<Node> node_;
};

} // namespace miravelt
