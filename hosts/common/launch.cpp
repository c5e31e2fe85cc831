/*
 * Settles which data folder a run uses: findDataFolder searches the known places in order, and
 * chooseDataFolder lets a folder given by the user override the result.
 */
#include "hosts/common/launch.h"

namespace miravelt {

std::filesystem::path findDataFolder(const std::filesystem::path& fromProgram,
                                     const std::filesystem::path& installed,
                                     const std::filesystem::path& source) {
    std::error_code ec;
    // The link names the running executable itself, so the result does not depend on the working
    // directory or on how the program was called.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = (exe.parent_path() / fromProgram).lexically_normal();
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // The last resort is returned without a check that it exists.
    return source;
}

bool chooseDataFolder(const std::filesystem::path& given, const std::filesystem::path& found,
                      std::filesystem::path& chosen, std::string& error) {
    if (given.empty()) {
        chosen = found;
        return true;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(given, ec)) {
        error = "--data " + given.string() + " is not a folder";
        return false;
    }
    chosen = given;
    return true;
}

} // namespace miravelt
