#include "platform/dos/dos_files.h"

#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace miravelt {

namespace {

void storeLittleEndian(std::span<uint8_t> at, uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// DOS keeps a file's time and date in two words, two-second steps from 1980.
std::pair<uint16_t, uint16_t> dosTimeAndDate(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {0, 0x21}; // 1 January 1980
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107) - 1980;
    const auto time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    const auto date = static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    return {time, date};
}

// Opens a plain file for reading; folders, devices and pipes are refused
// without waiting on them.
int openPlainFile(const DosDrives& drives, const DosFolder& folder, const std::string& hostName) {
    const int fd = drives.openFile(folder, hostName, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The host files of a folder with their DOS names; names that are not 8.3
// names do not exist for DOS.
std::vector<std::pair<std::string, std::filesystem::path>> dosFilesIn(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (auto dosName = dosNameOf(it->path().filename().string()))
            files.emplace_back(*dosName, it->path());
    }
    std::ranges::sort(files);
    return files;
}

} // namespace

DosFiles::~DosFiles() {
    for (auto& [handle, file] : open_)
        if (file.fd >= 0) ::close(file.fd);
}

uint16_t DosFiles::adopt(OpenFile file) {
    while (nextHandle_ == 0 || open_.count(nextHandle_)) ++nextHandle_;
    open_.emplace(nextHandle_, std::move(file));
    return nextHandle_++;
}

uint16_t DosFiles::openRead(std::string_view name) {
    const auto file = drives_.fileName(name);
    if (!file) return 0;
    const DosFolder folder = drives_.openFolder(file->drive, file->folder);
    const auto entry = drives_.find(folder, file->name);
    if (!entry || entry->isDirectory) return 0;
    const int fd = openPlainFile(drives_, folder, entry->hostName);
    if (fd < 0) return 0;
    OpenFile open;
    open.fd = fd;
    return adopt(std::move(open));
}

uint16_t DosFiles::openProgramFile(std::string_view name) {
    if (uint16_t handle = openRead(name)) return handle;
    if (dataFolder_.empty()) return 0;
    const int fd = ::open((dataFolder_ / std::string(name)).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0) return 0;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    OpenFile open;
    open.fd = fd;
    return adopt(std::move(open));
}

std::vector<std::string> DosFiles::programFolderNames(std::string_view folder,
                                                      std::string_view pattern) const {
    std::vector<std::string> names;
    if (dataFolder_.empty()) return names;
    for (auto& [dosName, path] : dosFilesIn(dataFolder_ / std::string(folder)))
        if (matchesDosPattern(dosName, pattern)) names.push_back(dosName);
    return names;
}

uint16_t DosFiles::openProgramFolderFile(std::string_view folder, std::string_view dosName) {
    // Only a DOS name of the folder's listing is opened, never a path; the case does not matter.
    const auto wanted = dosNameOf(dosName);
    if (dataFolder_.empty() || !wanted) return 0;
    for (const auto& [name, path] : dosFilesIn(dataFolder_ / std::string(folder))) {
        if (name != *wanted) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return 0;
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return 0;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        OpenFile open;
        open.fd = fd;
        return adopt(std::move(open));
    }
    return 0;
}

uint16_t DosFiles::create(std::string_view name) {
    const auto file = drives_.fileName(name);
    if (!file) return 0;
    const DosFolder folder = drives_.openFolder(file->drive, file->folder);
    if (!folder) return 0;
    // An existing file keeps its host name; a new one is named in capitals.
    const auto entry = drives_.find(folder, file->name);
    if (entry && entry->isDirectory) return 0;
    OpenFile open;
    if (!open.written.open(folder.fd(), entry ? entry->hostName : file->name)) return 0;
    return adopt(std::move(open));
}

std::size_t DosFiles::read(uint16_t handle, std::span<uint8_t> into) {
    auto it = open_.find(handle);
    if (it == open_.end() || it->second.fd < 0) return 0;
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n = ::read(it->second.fd, into.data() + done, into.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t DosFiles::write(uint16_t handle, std::span<const uint8_t> bytes) {
    auto it = open_.find(handle);
    if (it == open_.end() || !it->second.written.isOpen()) return 0;
    return it->second.written.write(bytes) ? bytes.size() : 0;
}

bool DosFiles::seek(uint16_t handle, long offset) {
    auto it = open_.find(handle);
    return it != open_.end() && it->second.fd >= 0 && lseek(it->second.fd, offset, SEEK_SET) == offset;
}

bool DosFiles::close(uint16_t handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    bool ok = true;
    if (it->second.fd >= 0) ok = ::close(it->second.fd) == 0;
    if (it->second.written.isOpen()) ok = it->second.written.commit();
    open_.erase(it);
    return ok;
}

bool DosFiles::remove(std::string_view name) {
    const auto file = drives_.fileName(name);
    if (!file) return false;
    const DosFolder folder = drives_.openFolder(file->drive, file->folder);
    const auto entry = drives_.find(folder, file->name);
    return entry && !entry->isDirectory && unlinkat(folder.fd(), entry->hostName.c_str(), 0) == 0;
}

bool DosFiles::findFirst(std::string_view pattern, uint8_t attributes) {
    ++search_;
    found_.clear();
    // The pattern's last part may hold wildcards; what comes before it is a folder.
    std::string_view folderText = pattern;
    if (folderText.size() >= 2 && folderText[1] == ':') folderText.remove_prefix(2);
    const std::size_t cut = folderText.find_last_of("\\/");
    const std::string_view namePattern =
        cut == std::string_view::npos ? folderText : folderText.substr(cut + 1);
    const std::string folderPath(pattern.substr(0, pattern.size() - namePattern.size()));
    std::optional<DosFolder> folder;
    if (folderPath.empty() || folderPath.size() == 2) {
        const int drive = folderPath.empty() ? drives_.currentDrive() : (folderPath[0] & ~0x20) - 'A';
        folder = drives_.openCurrentFolder(drive);
    } else {
        const auto at = drives_.fileName(folderPath + "X");
        if (!at) return false;
        folder = drives_.openFolder(at->drive, at->folder);
    }
    if (namePattern.empty() || !*folder) return false;
    for (DosEntry& entry : drives_.list(*folder)) {
        if (entry.isDirectory && !(attributes & DosAttributeDirectory)) continue;
        if (matchesDosPattern(entry.dosName, namePattern)) found_.push_back(std::move(entry));
        if (found_.size() == UINT16_MAX) break; // the transfer area counts the entries in a word
    }
    storeLittleEndian(transferArea_.subspan(0), search_, 2);
    storeLittleEndian(transferArea_.subspan(2), 0, 2);
    return fillTransferArea();
}

bool DosFiles::findNext() { return fillTransferArea(); }

bool DosFiles::fillTransferArea() {
    std::span<uint8_t> area = transferArea_;
    const auto search = static_cast<uint16_t>(area[0] | (area[1] << 8));
    const auto next = static_cast<std::size_t>(area[2] | (area[3] << 8));
    if (search != search_ || next >= found_.size()) return false;
    const DosEntry& entry = found_[next];
    storeLittleEndian(area.subspan(2), static_cast<uint32_t>(next + 1), 2);
    area[FindAttributeOffset] = entry.isDirectory ? DosAttributeDirectory : DosAttributeArchive;
    const auto [time, date] = dosTimeAndDate(entry.modifiedSeconds);
    storeLittleEndian(area.subspan(FindTimeOffset), time, 2);
    storeLittleEndian(area.subspan(FindDateOffset), date, 2);
    storeLittleEndian(area.subspan(FindSizeOffset),
                      static_cast<uint32_t>(std::min<uint64_t>(entry.sizeBytes, UINT32_MAX)), 4);
    std::fill(area.begin() + FindNameOffset, area.end(), uint8_t{0});
    std::copy(entry.dosName.begin(), entry.dosName.end(), area.begin() + FindNameOffset);
    return true;
}

} // namespace miravelt
