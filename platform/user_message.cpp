/*
 * Writes messages to standard error as one prefixed line, after turning control and non-ASCII
 * bytes into visible escapes.
 */
#include "platform/user_message.h"

#include <cstdio>

namespace miravelt {

std::string escapedControls(std::string_view text) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be signed: byte E9h would turn negative and index Hex before its start.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c <= 0x7E) {
            out += ch;
            continue;
        }
        out += "\\x";
        out += Hex[c >> 4];
        out += Hex[c & 15];
    }
    return out;
}

void tellUser(std::string_view message) {
    const std::string line = "miravelt: " + escapedControls(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace miravelt
