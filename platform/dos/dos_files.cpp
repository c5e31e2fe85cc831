/*
 * Gives out numbered handles for host readers and writers, and answers directory searches. Names
 * given as DOS paths take one route: DosDrives splits the path and opens the folder, then
 * findDosName() picks the host file. A handle lives in open_ until close(), which is also where a
 * created file is committed. A search keeps its results in found_ and its position in the caller's
 * transfer area, so findNext() needs both to agree. Host failures in read(), write() and close()
 * raise criticalErrorFlag, and nothing here clears it.
 */
#include "platform/dos/dos_files.h"

#include "platform/dos/dos_names.h"

#include <algorithm>

namespace miravelt {

namespace {

// The value 0102h in two bytes is stored as 02h 01h. The span must have room for the bytes asked
// for.
void storeLittleEndian(std::span<uint8_t> at, uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// DOS keeps a file's time and date in two words, two-second steps from 1980.
std::pair<uint16_t, uint16_t> dosTimeAndDate(const HostTime& t) {
    // The year has seven bits, so 1980 to 2107 is all that fits; a year outside is moved to the
    // nearer end while month and day stay. 14:35:20 on 17 May 1991 gives time 746Ah and date
    // 16B1h.
    const int year = std::clamp(t.year, 1980, 2107) - 1980;
    const auto time = static_cast<uint16_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
    const auto date = static_cast<uint16_t>((year << 9) | (t.month << 5) | t.day);
    return {time, date};
}

} // namespace

// Skips 0, which callers take as failure and which the counter reaches after 65535, and numbers
// still open, because emplace would not store a second file under them.
uint16_t DosFiles::adopt(OpenFile file) {
    while (nextHandle_ == 0 || open_.count(nextHandle_)) ++nextHandle_;
    open_.emplace(nextHandle_, std::move(file));
    return nextHandle_++;
}

// Takes a null reader as a failed open, so callers can pass on what openFile() returns without a
// test.
uint16_t DosFiles::adoptReader(std::unique_ptr<HostReader> reader) {
    if (!reader) return 0;
    OpenFile open;
    open.read = std::move(reader);
    return adopt(std::move(open));
}

uint16_t DosFiles::openRead(std::string_view name) {
    const auto file = drives_.fileName(name);
    if (!file) return 0;
    const DosFolder folder = drives_.openFolder(file->drive, file->folder);
    if (!folder) return 0;
    const auto entry = findDosName(folder.host(), file->name);
    if (!entry || entry->isDirectory) return 0;
    return adoptReader(folder.host().openFile(entry->hostName));
}

// A file in the current directory hides the program's own file of that name. In the data folder
// the name is passed on as written, without the DOS name lookup that openRead() makes.
uint16_t DosFiles::openProgramFile(std::string_view name) {
    if (uint16_t handle = openRead(name)) return handle;
    if (!programData_) return 0;
    return adoptReader(programData_->openFile(std::string(name)));
}

std::vector<std::string> DosFiles::programFolderNames(std::string_view folder,
                                                      std::string_view pattern) const {
    std::vector<std::string> names;
    const auto inData = programData_ ? programData_->openFolder(std::string(folder)) : nullptr;
    if (!inData) return names;
    for (const DosEntry& entry : listDosNames(*inData))
        if (!entry.isDirectory && matchesDosPattern(entry.dosName, pattern)) names.push_back(entry.dosName);
    return names;
}

uint16_t DosFiles::openProgramFolderFile(std::string_view folder, std::string_view dosName) {
    // Only a DOS name of the folder's listing is opened, never a path; the case does not matter.
    const auto wanted = dosNameOf(dosName);
    const auto inData = programData_ && wanted ? programData_->openFolder(std::string(folder)) : nullptr;
    if (!inData) return 0;
    // The same lookup as in programFolderNames(), so a name taken from that list leads to the file
    // it was listed for.
    const auto entry = findDosName(*inData, *wanted);
    if (!entry || entry->isDirectory) return 0;
    return adoptReader(inData->openFile(entry->hostName));
}

uint16_t DosFiles::create(std::string_view name) {
    const auto file = drives_.fileName(name);
    if (!file) return 0;
    const DosFolder folder = drives_.openFolder(file->drive, file->folder);
    if (!folder) return 0;
    // An existing file keeps its host name; a new one is named in capitals.
    const auto entry = findDosName(folder.host(), file->name);
    if (entry && entry->isDirectory) return 0;
    OpenFile open;
    // Using the host name found keeps "picture.pic" from getting a second file "PICTURE.PIC"
    // beside it.
    open.written = folder.host().createFile(entry ? entry->hostName : file->name);
    if (!open.written) return 0;
    return adopt(std::move(open));
}

// An unknown handle, or one from create(), gives 0 without raising the flag; only a failure of the
// host raises it. Bytes read before the failure are still counted.
std::size_t DosFiles::read(uint16_t handle, std::span<uint8_t> into) {
    auto it = open_.find(handle);
    if (it == open_.end() || !it->second.read) return 0;
    const std::size_t done = it->second.read->read(into);
    if (it->second.read->failed()) criticalErrorFlag = 1;
    return done;
}

// All or nothing in what it reports: a failed write returns 0, even if part of it reached the
// host.
std::size_t DosFiles::write(uint16_t handle, std::span<const uint8_t> bytes) {
    auto it = open_.find(handle);
    if (it == open_.end() || !it->second.written) return 0;
    if (it->second.written->write(bytes)) return bytes.size();
    criticalErrorFlag = 1;
    return 0;
}

bool DosFiles::seek(uint16_t handle, long offset) {
    auto it = open_.find(handle);
    // A negative offset has to be refused before the cast, which would turn it into a huge
    // position. Handles from create() cannot seek.
    return it != open_.end() && it->second.read && offset >= 0 &&
           it->second.read->seek(static_cast<uint64_t>(offset));
}

bool DosFiles::close(uint16_t handle) {
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    bool ok = true;
    // The handle is gone after this call whether or not the commit worked, so a failed close
    // cannot be tried again.
    if (it->second.written && !it->second.written->commit()) {
        ok = false;
        criticalErrorFlag = 1;
    }
    open_.erase(it);
    return ok;
}

bool DosFiles::remove(std::string_view name) {
    const auto file = drives_.fileName(name);
    if (!file) return false;
    const DosFolder folder = drives_.openFolder(file->drive, file->folder);
    if (!folder) return false;
    const auto entry = findDosName(folder.host(), file->name);
    return entry && !entry->isDirectory && folder.host().removeFile(entry->hostName);
}

bool DosFiles::findFirst(std::string_view pattern, uint8_t attributes) {
    // A new number and an empty list come before anything can fail, so after a failed search
    // findNext() cannot go on with the results of the one before.
    ++search_;
    found_.clear();
    // The pattern's last part may hold wildcards; what comes before it is a folder.
    std::string_view folderText = pattern;
    // Without this, "C:*.PIC" has no separator to cut at, and "C:" would become part of the name
    // pattern.
    if (folderText.size() >= 2 && folderText[1] == ':') folderText.remove_prefix(2);
    const std::size_t cut = folderText.find_last_of("\\/");
    const std::string_view namePattern =
        cut == std::string_view::npos ? folderText : folderText.substr(cut + 1);
    // Cut from the full pattern, so it keeps the drive and the closing separator: "C:\ART\*.PIC"
    // gives "C:\ART\".
    const std::string folderPath(pattern.substr(0, pattern.size() - namePattern.size()));
    std::optional<DosFolder> folder;
    if (folderPath.empty() || folderPath.size() == 2) {
        const int drive = folderPath.empty() ? drives_.currentDrive() : (folderPath[0] & ~0x20) - 'A';
        folder = drives_.openCurrentFolder(drive);
    } else {
        // fileName() wants a file at the end of the path, so "X" stands in for one and only the
        // folder is used: "\ART\" becomes "\ART\X" and gives {ART}.
        const auto at = drives_.fileName(folderPath + "X");
        if (!at) return false;
        folder = drives_.openFolder(at->drive, at->folder);
    }
    if (namePattern.empty() || !*folder) return false;
    for (DosEntry& entry : listDosNames(folder->host())) {
        if (entry.isDirectory && !(attributes & DosAttributeDirectory)) continue;
        if (matchesDosPattern(entry.dosName, namePattern)) found_.push_back(std::move(entry));
        if (found_.size() == UINT16_MAX) break; // the transfer area counts the entries in a word
    }
    // Bytes 0-1 tie the area to this search and bytes 2-3 start at entry 0; fillTransferArea()
    // reads both back.
    storeLittleEndian(transferArea_.subspan(0), search_, 2);
    storeLittleEndian(transferArea_.subspan(2), 0, 2);
    return fillTransferArea();
}

bool DosFiles::findNext() { return fillTransferArea(); }

bool DosFiles::fillTransferArea() {
    std::span<uint8_t> area = transferArea_;
    const auto search = static_cast<uint16_t>(area[0] | (area[1] << 8));
    const auto next = static_cast<std::size_t>(area[2] | (area[3] << 8));
    // An area filled by an earlier search carries another number and is refused, since found_
    // holds only the latest results.
    if (search != search_ || next >= found_.size()) return false;
    const DosEntry& entry = found_[next];
    // Fits the word because found_ stops at 65535 entries: the last index, 65534, stores 65535.
    storeLittleEndian(area.subspan(2), static_cast<uint32_t>(next + 1), 2);
    area[FindAttributeOffset] = entry.isDirectory ? DosAttributeDirectory : DosAttributeArchive;
    const auto [time, date] = dosTimeAndDate(entry.modified);
    storeLittleEndian(area.subspan(FindTimeOffset), time, 2);
    storeLittleEndian(area.subspan(FindDateOffset), date, 2);
    storeLittleEndian(area.subspan(FindSizeOffset),
                      static_cast<uint32_t>(std::min<uint64_t>(entry.sizeBytes, UINT32_MAX)), 4);
    // Clears what a longer name left behind. A DOS name has at most 12 characters, so the 13-byte
    // field always ends in a zero.
    std::fill(area.begin() + FindNameOffset, area.end(), uint8_t{0});
    std::copy(entry.dosName.begin(), entry.dosName.end(), area.begin() + FindNameOffset);
    return true;
}

} // namespace miravelt
