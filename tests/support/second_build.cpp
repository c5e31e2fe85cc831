/*
 * Runs one scenario with two programs and reports, as test failures, where their results differ.
 * Each run finds the same starting files at the same path: runOnBothBuilds sets the original
 * folder aside, lets the second build work on a copy, then puts the original back for the native
 * one. The exit status, the output and the files left are then compared, with the time stamps in
 * printout names and the file identities in marks records evened out first. The native run is the
 * one handed back.
 */
#include "support/second_build.h"

#include "platform/video/marks_record.h"
#include "support/png_reading.h"
#include "support/scenario.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sys/stat.h>

namespace miravelt::test {

namespace {

namespace fs = std::filesystem;

// A printout's file is named by the time it was made (in the names of files and in what the
// program says of them); the two runs may fall in different seconds.
std::string timeless(const std::string& name) {
    static const std::regex stamp("MIRAVELT-[0-9]{8}-[0-9]{6}");
    return std::regex_replace(name, stamp, "MIRAVELT-TIME");
}

// Maps the evened-out name to the real path, so printouts of the two runs meet under one key.
// Folders are not listed, and an error ends the walk with what was found so far.
std::map<std::string, fs::path> filesBelow(const fs::path& folder) {
    std::map<std::string, fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) files[timeless(fs::relative(it->path(), folder).string())] = it->path();
    }
    return files;
}

// An empty answer means no difference. Images are compared by their decoded pixels and pitch, so
// two encodings of one picture count as the same.
std::string differenceOf(const std::string& name, const fs::path& second, const fs::path& native) {
    if (name.ends_with(".png")) {
        const auto a = readPng(second);
        const auto b = readPng(native);
        if (!a || !b) return a || b ? "one of the two is no PNG" : "";
        if (a->width != b->width || a->height != b->height || a->pixels != b->pixels ||
            a->pixelsPerMetreX != b->pixelsPerMetreX || a->pixelsPerMetreY != b->pixelsPerMetreY)
            return "the images differ";
        return "";
    }
    std::vector<uint8_t> a = readBytes(second);
    std::vector<uint8_t> b = readBytes(native);
    if (name == "stdout.txt" || name == "stderr.txt") {
        // They name the printouts' files too.
        const std::string ta = timeless({a.begin(), a.end()}), tb = timeless({b.begin(), b.end()});
        return ta == tb ? "" : "the texts differ";
    }
    if (name.ends_with(".marks") && a.size() == MarksRecordBytes && b.size() == MarksRecordBytes) {
        // The two display files are different files, so their identities differ rightly; that part
        // is blanked in both records and the rest still has to match.
        std::fill(a.begin() + MarksDeviceOffset, a.begin() + MarksCheckpointOffset, uint8_t{0});
        std::fill(b.begin() + MarksDeviceOffset, b.begin() + MarksCheckpointOffset, uint8_t{0});
    }
    // The sizes have to be equal before std::mismatch, which reads as many bytes of b as a has.
    if (a.size() != b.size()) return std::to_string(a.size()) + " bytes against " + std::to_string(b.size());
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    if (at.first != a.end()) return "they differ from byte " + std::to_string(at.first - a.begin());
    return "";
}

// A marks file records the identity of its display file; the copy of the
// display file is another file, so the copy of its record is told its identity.
void carryMarksIdentities(const fs::path& original, const fs::path& copy) {
    for (const auto& [name, path] : filesBelow(copy)) {
        if (!name.ends_with(".marks")) continue;
        // Drops the six characters of ".marks": the record of display.mem is display.mem.marks.
        const std::string display = name.substr(0, name.size() - 6);
        struct stat was {
        }, now{};
        if (::stat((original / display).c_str(), &was) != 0 || ::stat((copy / display).c_str(), &now) != 0)
            continue;
        std::vector<uint8_t> record = readBytes(path);
        // A record that did not match its display file before the copy is left as it is, so that
        // the second build meets the same mismatch as the native one.
        if (record.size() != MarksRecordBytes || marksRecordDevice(record) != was.st_dev ||
            marksRecordInode(record) != was.st_ino)
            continue;
        // Only the identity is taken from the fresh record; what stands before it and from the
        // checkpoint on keeps the scenario's bytes.
        std::vector<uint8_t> fresh(MarksCheckpointOffset);
        initialiseMarksRecord(fresh, now.st_dev, now.st_ino);
        std::copy(fresh.begin() + MarksDeviceOffset, fresh.end(), record.begin() + MarksDeviceOffset);
        writeBytes(path, record);
    }
}

} // namespace

std::string secondBuildCommand() {
    const char* command = std::getenv("MIRAVELT_SECOND_BUILD");
    return command ? command : "";
}

ScenarioRun runOnBothBuilds(const fs::path& folder, const std::string& secondCommand,
                            const std::function<ScenarioRun(const std::string& command)>& run,
                            const std::string& nativeCommand) {
    // Both names lie beside the folder, so the renames stay within one file system. Leftovers of
    // an earlier run are cleared, as a folder cannot be renamed onto one that is not empty.
    const fs::path before = folder.string() + ".before";
    const fs::path second = folder.string() + ".second";
    fs::remove_all(before);
    fs::remove_all(second);
    // The native build gets the folder itself; the second one a copy at the
    // same place, with its hard links and its display files' identities.
    fs::rename(folder, before);
    const std::string copy = "cp -a '" + before.string() + "' '" + folder.string() + "'";
    EXPECT_EQ(std::system(copy.c_str()), 0) << copy;
    // Has to come before the second build runs, while the original and the copy both exist to be
    // looked up.
    carryMarksIdentities(before, folder);
    const ScenarioRun secondRun = run(secondCommand);
    // The second build's results make room for the original. Renaming keeps the inodes, so the
    // native build's marks records still match without being rewritten.
    fs::rename(folder, second);
    fs::rename(before, folder);
    const ScenarioRun nativeRun = run(nativeCommand);

    EXPECT_EQ(secondRun.status, nativeRun.status) << "exit status of the second build";
    EXPECT_EQ(timeless(secondRun.out), timeless(nativeRun.out)) << "standard output of the second build";
    EXPECT_EQ(timeless(secondRun.err), timeless(nativeRun.err)) << "standard error of the second build";
    const auto secondFiles = filesBelow(second);
    const auto nativeFiles = filesBelow(folder);
    for (const auto& [name, path] : nativeFiles) {
        const auto other = secondFiles.find(name);
        if (other == secondFiles.end()) {
            ADD_FAILURE() << "the second build left no " << name;
            continue;
        }
        const std::string difference = differenceOf(name, other->second, path);
        EXPECT_EQ(difference, "") << name << " of the second build";
    }
    // The loop above goes by the native build's files, so extra ones of the second build are
    // looked for here.
    for (const auto& [name, path] : secondFiles)
        if (!nativeFiles.contains(name)) ADD_FAILURE() << "only the second build left " << name;
    // The native build's folder stays, so the test can go on to read the files that belong to the
    // returned run.
    fs::remove_all(second);
    return nativeRun;
}

} // namespace miravelt::test
