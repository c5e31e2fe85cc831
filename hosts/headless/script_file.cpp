#include "hosts/headless/script_file.h"

#include <fstream>
#include <sstream>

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

bool checkScriptLines(const std::vector<ScriptItem>& items,
                      const std::array<std::filesystem::path, 4>& serialDevices, std::string& error) {
    for (const ScriptItem& item : items) {
        const auto* serial = std::get_if<ScriptSerial>(&item);
        if (!serial || !serialDevices[serial->port - 1].empty()) continue;
        const std::string port = std::to_string(serial->port);
        error =
            "the script reads serial port " + port + ", which has no line: give --serial " + port + "=DEVICE";
        return false;
    }
    return true;
}

} // namespace miravelt
