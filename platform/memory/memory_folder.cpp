/*
 * Keeps files and folders as shared nodes, with one Tree counting the bytes for a root and
 * everything opened from it. A writer gathers its bytes privately, counted as pending, until
 * commit() puts a new node under the name and moves the count to used. Readers hold the node they
 * opened, so replacing or removing a name leaves their bytes alone. Code that replaces or removes
 * a file has to adjust usedBytes too, since room() and freeKilobytes() rely on it.
 */
#include "platform/memory/memory_folder.h"

#include <algorithm>

namespace miravelt {

struct MemoryFolder::Node {
    bool isFolder = false;
    std::vector<uint8_t> bytes;
    std::map<std::string, std::shared_ptr<Node>> children;
};

struct MemoryFolder::Tree {
    std::optional<uint64_t> capacityBytes;
    uint64_t usedBytes = 0;    // by committed files
    uint64_t pendingBytes = 0; // by writers not yet committed
    bool failWrites = false;
    bool failCommits = false;

    // A file being replaced counts until the commit, so old and new must fit together: with a
    // capacity of 1,000 and a file of 600, a new version of 500 is refused (1,100), while one of
    // 400 just fits.
    bool room(uint64_t more) const {
        return !capacityBytes || usedBytes + pendingBytes + more <= *capacityBytes;
    }
};

namespace {

class MemoryReader final : public HostReader {
  public:
    explicit MemoryReader(std::shared_ptr<const MemoryFolder::Node> file) : file_(std::move(file)) {}
    // Gives what is left, which may be less than asked: at 8 in a file of 10 bytes, a buffer of 5
    // gets 2, and the next read gets 0.
    std::size_t read(std::span<uint8_t> into) override {
        // A seek may have gone past the end: nothing is read there.
        const std::size_t from = std::min(at_, file_->bytes.size());
        const std::size_t n = std::min(into.size(), file_->bytes.size() - from);
        std::copy_n(file_->bytes.begin() + static_cast<std::ptrdiff_t>(from), n, into.begin());
        at_ += n;
        return n;
    }
    bool seek(uint64_t offset) override {
        at_ = static_cast<std::size_t>(offset);
        return true;
    }
    bool failed() const override { return false; }

  private:
    // The bytes as they were when opened: a file replaced meanwhile is a new node.
    std::shared_ptr<const MemoryFolder::Node> file_;
    std::size_t at_ = 0;
};

class MemoryWriter final : public HostWriter {
  public:
    MemoryWriter(std::shared_ptr<MemoryFolder::Tree> tree, std::shared_ptr<MemoryFolder::Node> folder,
                 std::string name)
        : tree_(std::move(tree)), folder_(std::move(folder)), name_(std::move(name)) {}
    // Gives back the room of a writer dropped without a commit. After a commit bytes_ is empty, so
    // nothing is subtracted twice.
    ~MemoryWriter() override { tree_->pendingBytes -= bytes_.size(); }
    MemoryWriter(const MemoryWriter&) = delete;
    MemoryWriter& operator=(const MemoryWriter&) = delete;

    bool write(std::span<const uint8_t> bytes) override {
        if (failed_ || tree_->failWrites || !tree_->room(bytes.size())) {
            // The failure sticks: even if room comes free later, commit() refuses, so a file with
            // a gap never replaces a whole one.
            failed_ = true;
            return false;
        }
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        tree_->pendingBytes += bytes.size();
        return true;
    }

    bool commit() override {
        if (failed_ || committed_ || tree_->failCommits) return false;
        // A new name gets a null slot here. It has to be filled before returning, because list()
        // and the open calls use each node without a null test.
        auto& slot = folder_->children[name_];
        if (slot && slot->isFolder) return false;
        if (slot) tree_->usedBytes -= slot->bytes.size();
        auto file = std::make_shared<MemoryFolder::Node>();
        // Both counts need the size of bytes_, so they change before the move empties it.
        tree_->pendingBytes -= bytes_.size();
        tree_->usedBytes += bytes_.size();
        file->bytes = std::move(bytes_);
        // A moved-from vector has no promised content; the destructor counts on size 0.
        bytes_.clear();
        slot = std::move(file);
        committed_ = true;
        return true;
    }

  private:
    std::shared_ptr<MemoryFolder::Tree> tree_;
    std::shared_ptr<MemoryFolder::Node> folder_;
    std::string name_;
    std::vector<uint8_t> bytes_;
    bool failed_ = false;
    bool committed_ = false;
};

} // namespace

MemoryFolder::MemoryFolder() : tree_(std::make_shared<Tree>()), node_(std::make_shared<Node>()) {
    node_->isFolder = true;
}

MemoryFolder::MemoryFolder(std::shared_ptr<Tree> tree, std::shared_ptr<Node> node)
    : tree_(std::move(tree)), node_(std::move(node)) {}

std::vector<HostEntry> MemoryFolder::list() const {
    std::vector<HostEntry> entries;
    for (const auto& [name, node] : node_->children)
        entries.push_back(HostEntry{name, node->isFolder, node->isFolder ? 0 : node->bytes.size(), {}});
    return entries;
}

std::unique_ptr<HostFolder> MemoryFolder::openFolder(const std::string& name) const {
    const auto it = node_->children.find(name);
    if (it == node_->children.end() || !it->second->isFolder) return nullptr;
    // The constructor is private, out of reach of make_unique, hence the plain new.
    return std::unique_ptr<HostFolder>(new MemoryFolder(tree_, it->second));
}

std::unique_ptr<HostReader> MemoryFolder::openFile(const std::string& name) const {
    const auto it = node_->children.find(name);
    if (it == node_->children.end() || it->second->isFolder) return nullptr;
    return std::make_unique<MemoryReader>(it->second);
}

std::unique_ptr<HostWriter> MemoryFolder::createFile(const std::string& name) {
    const auto it = node_->children.find(name);
    if (it != node_->children.end() && it->second->isFolder) return nullptr;
    return std::make_unique<MemoryWriter>(tree_, node_, name);
}

bool MemoryFolder::removeFile(const std::string& name) {
    const auto it = node_->children.find(name);
    if (it == node_->children.end() || it->second->isFolder) return false;
    // Must come before the erase, which may free the node and ends the iterator.
    tree_->usedBytes -= it->second->bytes.size();
    node_->children.erase(it);
    return true;
}

std::optional<uint64_t> MemoryFolder::freeKilobytes() const {
    // Without a capacity, as much as a DOS disk could ever say.
    if (!tree_->capacityBytes) return UINT64_MAX / 1024;
    const uint64_t used = tree_->usedBytes + tree_->pendingBytes;
    // Use can exceed the capacity, as putFile() asks for no room and the capacity can be lowered
    // later; the test keeps the unsigned subtraction from wrapping. Otherwise whole kilobytes
    // count: 4,096 less 2,000 used gives 2.
    return used >= *tree_->capacityBytes ? 0 : (*tree_->capacityBytes - used) / 1024;
}

// Stores at once, asking neither room() nor failWrites. The new node, rather than new bytes in the
// old one, keeps open readers on the old content.
void MemoryFolder::putFile(const std::string& name, std::vector<uint8_t> bytes) {
    auto& slot = node_->children[name];
    if (slot) tree_->usedBytes -= slot->bytes.size();
    slot = std::make_shared<Node>();
    tree_->usedBytes += bytes.size();
    slot->bytes = std::move(bytes);
}

MemoryFolder MemoryFolder::makeFolder(const std::string& name) {
    auto& slot = node_->children[name];
    // A folder already there is kept with its content; a file of that name is replaced, and its
    // bytes leave the count.
    if (!slot || !slot->isFolder) {
        if (slot) tree_->usedBytes -= slot->bytes.size();
        slot = std::make_shared<Node>();
        slot->isFolder = true;
    }
    return MemoryFolder(tree_, slot);
}

std::optional<std::vector<uint8_t>> MemoryFolder::file(const std::string& name) const {
    const auto it = node_->children.find(name);
    // No value means no such file; an empty file gives an empty vector.
    if (it == node_->children.end() || it->second->isFolder) return {};
    return it->second->bytes;
}

std::vector<std::string> MemoryFolder::names() const {
    std::vector<std::string> out;
    for (const auto& [name, node] : node_->children) out.push_back(name);
    return out;
}

// Lowering the capacity removes nothing; it only makes later writes fail.
void MemoryFolder::setCapacityBytes(std::optional<uint64_t> capacity) { tree_->capacityBytes = capacity; }
void MemoryFolder::failWrites(bool fail) { tree_->failWrites = fail; }
void MemoryFolder::failCommits(bool fail) { tree_->failCommits = fail; }

} // namespace miravelt
