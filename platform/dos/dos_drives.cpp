/*
 * Turns DOS paths into open host folders. A path is parsed, resolved against the current directory
 * of its drive, and then walked from the drive's root, each DOS name being looked up among the
 * host names of the folder reached so far. Current directories are kept as lists of DOS names, not
 * as open folders, so each use walks the host again and can fail if a folder has gone. hasDisk()
 * has to come before roots_ or currentDirectories_ is indexed, as it also checks the range of the
 * drive number.
 */
#include "platform/dos/dos_drives.h"

#include "platform/dos/dos_names.h"

#include <algorithm>
#include <utility>

namespace miravelt {

namespace {

std::string joinDos(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "\\") + part;
    return out;
}

// Host names with no DOS form are dropped. Sorting puts equal DOS names side by side with the
// preferred one first, and the erase then keeps just that first one, so the order of these two
// steps matters.
std::vector<DosEntry> dosNamesOf(std::vector<HostEntry> hostEntries) {
    std::vector<DosEntry> entries;
    for (HostEntry& host : hostEntries)
        if (auto dosName = dosNameOf(host.name))
            entries.push_back(DosEntry{std::move(*dosName), std::move(host.name), host.isFolder,
                                       host.sizeBytes, host.modified});
    // Name order; of host names that differ only in case, the one written in
    // capitals wins, else the first in byte order.
    std::sort(entries.begin(), entries.end(), [](const DosEntry& a, const DosEntry& b) {
        if (a.dosName != b.dosName) return a.dosName < b.dosName;
        // For "pic.pic", "Pic.pic" and "PIC.PIC" this picks "PIC.PIC"; without the last, "Pic.pic"
        // wins, as 'P' sorts before 'p'.
        const bool aExact = a.hostName == a.dosName, bExact = b.hostName == b.dosName;
        if (aExact != bExact) return aExact;
        return a.hostName < b.hostName;
    });
    // The iterator form: clang 14 cannot build std::ranges::unique on libstdc++ 12.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const DosEntry& a, const DosEntry& b) { return a.dosName == b.dosName; }),
                  entries.end());
    return entries;
}

} // namespace

std::vector<DosEntry> listDosNames(const HostFolder& folder) { return dosNamesOf(folder.list()); }

// Goes through dosNamesOf() as the listing does, so the host file found is the one the listing
// shows. The comparison is exact: dosName must already be in capitals, as dosNameOf() returns it.
std::optional<DosEntry> findDosName(const HostFolder& folder, std::string_view dosName) {
    for (DosEntry& entry : dosNamesOf(folder.namedEntries()))
        if (entry.dosName == dosName) return std::move(entry);
    return {};
}

bool DosDrives::hasDisk(int drive) const {
    return drive >= 0 && drive < DosDriveCount && roots_[static_cast<std::size_t>(drive)] != nullptr;
}

bool DosDrives::selectDrive(int drive) {
    if (!hasDisk(drive)) return false;
    current_ = drive;
    return true;
}

bool DosDrives::changeDirectory(std::string_view path) {
    const auto parsed = parseDosPath(path);
    // An empty path or a bare "C:" parses well but names no folder; without this test it would
    // count as a successful change.
    if (!parsed || path.empty() || (path.size() == 2 && parsed->drive)) return false;
    const int drive = parsed->drive.value_or(current_);
    if (!hasDisk(drive)) return false;
    std::vector<std::string>& current = currentDirectories_[static_cast<std::size_t>(drive)];
    auto parts = resolveDosParts(current, *parsed);
    // The stored directory is replaced only after the new one has been opened, so a failed change
    // leaves it as it was.
    if (!parts || joinDos(*parts).size() > DosDirectoryMaxChars || !openFolder(drive, *parts)) return false;
    current = std::move(*parts);
    return true;
}

std::optional<std::string> DosDrives::currentDirectory(int drive) const {
    if (!hasDisk(drive)) return {};
    return joinDos(currentDirectories_[static_cast<std::size_t>(drive)]);
}

std::optional<uint64_t> DosDrives::freeKilobytes(int drive) const {
    if (!hasDisk(drive)) return {};
    // The storage of the current directory: a folder of the drive may be another mount.
    const DosFolder folder = openCurrentFolder(drive);
    // When the current directory can no longer be opened, the root answers instead.
    return folder ? folder.host().freeKilobytes() : roots_[static_cast<std::size_t>(drive)]->freeKilobytes();
}

// Works on the text alone: neither the folder nor the file has to exist. With ART\OLD current,
// "..\A.PIC" gives folder {ART} and name A.PIC.
std::optional<DosFileName> DosDrives::fileName(std::string_view path) const {
    const auto parsed = parseDosPath(path);
    if (!parsed || parsed->parts.empty() || parsed->parts.back() == "." || parsed->parts.back() == "..")
        return {};
    DosFileName out;
    out.drive = parsed->drive.value_or(current_);
    if (!hasDisk(out.drive)) return {};
    DosPath folder = *parsed;
    out.name = folder.parts.back();
    // The file name comes off first, so that only the folder parts are resolved.
    folder.parts.pop_back();
    auto parts = resolveDosParts(currentDirectories_[static_cast<std::size_t>(out.drive)], folder);
    if (!parts) return {};
    out.folder = std::move(*parts);
    return out;
}

// The parts must already be resolved, without "." or "..". An empty list gives the root itself,
// shared with roots_.
DosFolder DosDrives::openFolder(int drive, const std::vector<std::string>& parts) const {
    if (!hasDisk(drive)) return {};
    std::shared_ptr<HostFolder> folder = roots_[static_cast<std::size_t>(drive)];
    for (const std::string& part : parts) {
        const auto entry = findDosName(*folder, part);
        if (!entry || !entry->isDirectory) return {};
        folder = folder->openFolder(entry->hostName);
        if (!folder) return {};
    }
    return DosFolder(drive, std::move(folder));
}

DosFolder DosDrives::openCurrentFolder(int drive) const {
    if (!hasDisk(drive)) return {};
    return openFolder(drive, currentDirectories_[static_cast<std::size_t>(drive)]);
}

} // namespace miravelt
