#include "hosts/common/launch.h"

namespace miravelt {

std::filesystem::path findDataFolder(const std::filesystem::path& installed,
                                     const std::filesystem::path& source) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path().parent_path() / "share" / "miravelt";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return source;
}

} // namespace miravelt
