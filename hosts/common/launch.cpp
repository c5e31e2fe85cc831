#include "hosts/common/launch.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace miravelt {

namespace {
constexpr std::uintmax_t MaxScriptBytes = 64u << 20;
}

bool loadScript(const std::filesystem::path& path, std::vector<ScriptItem>& items, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read script " + path.string() + ": " + ec.message();
        return false;
    }
    if (size > MaxScriptBytes) {
        error = "script " + path.string() + " is larger than 64 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read script " + path.string();
        return false;
    }
    ParsedScript parsed = parseScript(text.str());
    if (parsed.error) {
        error = path.string() + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
        return false;
    }
    items = std::move(parsed.items);
    return true;
}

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
