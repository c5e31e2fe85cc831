/*
 * Loads a headless script in two stages and checks its serial needs against the configured
 * devices. loadScript gathers the bytes under a size limit, hands the finished text to
 * parseScript, and turns a parse error into a "path:line: message" string. checkScriptLines works
 * on the parsed items, so it belongs after a successful load. Each step returns false with the
 * reason in the caller's error string.
 */
#include "hosts/headless/script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace miravelt {

namespace {

constexpr std::size_t MaxScriptBytes = 16u << 20;

// The whole of a file, a pipe or standard input ("-"), refused beyond the limit.
bool readScriptText(const std::filesystem::path& path, std::string& text, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("standard input") : path.string();
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read script " + name + ": " + std::strerror(errno);
        return false;
    }
    // Only a regular file reports its full size up front, so an oversized one is refused unread; a
    // pipe is caught by the count in the loop.
    struct stat info {};
    const bool tooLarge = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          static_cast<uint64_t>(info.st_size) > MaxScriptBytes;
    std::size_t used = 0;
    int readErrno = 0;
    // The buffer always ends up larger than `used`, so a read never asks for zero bytes and a
    // result of 0 means end of input.
    while (!tooLarge && used <= MaxScriptBytes) {
        // One byte beyond the limit tells a script that is too long.
        text.resize(std::min(MaxScriptBytes + 1, std::max<std::size_t>(used * 2, 64 * 1024)));
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR) continue;
        // Kept aside because close may overwrite errno before the message is built.
        if (got < 0) readErrno = errno;
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (!standardInput) ::close(fd);
    // Cuts off the zero bytes resize added past the last read.
    text.resize(std::min(used, text.size()));
    if (tooLarge || used > MaxScriptBytes) {
        error = "script " + name + " is larger than " + std::to_string(MaxScriptBytes >> 20) + " MB";
        return false;
    }
    if (readErrno != 0) {
        error = "cannot read script " + name + ": " + std::strerror(readErrno);
        return false;
    }
    return true;
}

} // namespace

bool loadScript(const std::filesystem::path& path, std::vector<ScriptItem>& items, std::string& error) {
    std::string text;
    if (!readScriptText(path, text, error)) return false;
    ParsedScript parsed = parseScript(text);
    if (parsed.error) {
        error = path.string() + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
        return false;
    }
    // Reached only without an error, so a failed load leaves the caller's items as they were.
    items = std::move(parsed.items);
    return true;
}

bool checkScriptLines(const std::vector<ScriptItem>& items,
                      const std::array<std::filesystem::path, 4>& serialDevices, std::string& error) {
    for (const ScriptItem& item : items) {
        const auto* serial = std::get_if<ScriptSerial>(&item);
        // Ports count from 1 and devices from 0: port 3 looks at serialDevices[2], so the port
        // must be 1 to 4.
        if (!serial || !serialDevices[serial->port - 1].empty()) continue;
        const std::string port = std::to_string(serial->port);
        error =
            "the script reads serial port " + port + ", which has no line: give --serial " + port + "=DEVICE";
        return false;
    }
    return true;
}

} // namespace miravelt
