#include "hosts/headless/script.h"

#include <array>
#include <charconv>
#include <string>

// GCC 12 warns, wrongly, about moving std::variant items when the vector grows.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace miravelt {

namespace {

struct KeyName {
    std::string_view name;
    uint16_t code;
};

// clang-format off
constexpr std::array<KeyName, 21> KeyNames = {{
    {"Enter", 0x000D},     {"Esc", 0x001B},      {"Space", 0x0020},    {"Backspace", 0x0008},
    {"Right", 0x4D00},     {"Left", 0x4B00},     {"Up", 0x4800},       {"Down", 0x5000},
    {"FineRight", 0x8A00}, {"FineLeft", 0x8B00}, {"FineUp", 0x8800},   {"FineDown", 0x8900},
    {"AltRight", 0x4E00},  {"AltLeft", 0x4C00},  {"AltUp", 0x4900},    {"AltDown", 0x5100},
    {"Home", 0x4700},      {"Insert", 0x5200},   {"F1", 0x3B00},       {"AngleUp", 0x8400},
    {"AngleDown", 0x7600},
}};
// clang-format on

constexpr int MaxRepeat = 100'000;

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

template <typename T> bool parseNumber(std::string_view text, T& value, int base) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Keys of a key or typeahead line, each with its repeat count.
bool parseKeys(std::vector<std::string_view> const& args, std::vector<uint16_t>& codes,
               std::string& message) {
    if (args.empty()) {
        message = "no keys given";
        return false;
    }
    for (std::string_view arg : args) {
        int repeat = 1;
        if (const auto star = arg.find('*'); star != std::string_view::npos) {
            if (!parseNumber(arg.substr(star + 1), repeat, 10) || repeat < 1 || repeat > MaxRepeat) {
                message = "bad repeat count in \"" + std::string(arg) + "\"";
                return false;
            }
            arg = arg.substr(0, star);
        }
        const auto code = keyCodeOfName(arg);
        if (!code) {
            message = "unknown key \"" + std::string(arg) + "\"";
            return false;
        }
        codes.insert(codes.end(), static_cast<std::size_t>(repeat), *code);
    }
    return true;
}

} // namespace

std::optional<uint16_t> keyCodeOfName(std::string_view name) {
    for (const KeyName& k : KeyNames)
        if (k.name == name) return k.code;
    uint16_t code = 0;
    if (name.size() == 4 && parseNumber(name, code, 16)) return code;
    return std::nullopt;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    int lineNumber = 0;
    auto fail = [&](std::string message) {
        ParsedScript failed;
        failed.error = ScriptError{lineNumber, std::move(message)};
        return failed;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto parts = words(line);
        if (parts.empty() || parts[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        const std::string_view directive = parts[0];
        const std::vector<std::string_view> args(parts.begin() + 1, parts.end());
        const std::size_t directiveEnd =
            static_cast<std::size_t>(directive.data() - line.data()) + directive.size();
        const std::string_view rest =
            directiveEnd < line.size() ? line.substr(directiveEnd + 1) : std::string_view{};

        if (directive == "key" || directive == "typeahead") {
            std::vector<uint16_t> codes;
            std::string message;
            if (!parseKeys(args, codes, message)) return fail(message);
            for (uint16_t code : codes) {
                if (directive == "key")
                    script.items.push_back(ScriptKey{code});
                else
                    script.items.push_back(ScriptTypeahead{code});
            }
        } else if (directive == "type") {
            for (char c : rest) {
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                    return fail("type takes printable characters only");
                script.items.push_back(ScriptKey{static_cast<uint16_t>(static_cast<unsigned char>(c))});
            }
        } else if (directive == "polls") {
            int count = 0;
            if (args.size() != 1 || !parseNumber(args[0], count, 10) || count < 1 || count > MaxRepeat)
                return fail("polls takes one count from 1 to 100000");
            script.items.push_back(ScriptPolls{count});
        } else if (directive == "mouse") {
            if (args.empty()) return fail("no bytes given");
            ScriptMouse mouse;
            for (std::string_view arg : args) {
                unsigned value = 0;
                if (arg.size() > 2 || !parseNumber(arg, value, 16))
                    return fail("bad byte \"" + std::string(arg) + "\"");
                mouse.bytes.push_back(static_cast<uint8_t>(value));
            }
            script.items.push_back(std::move(mouse));
        } else if (directive == "serial") {
            ScriptSerial serial{};
            if (args.size() != 2 || !parseNumber(args[0], serial.port, 10) || serial.port < 1 ||
                serial.port > 4 || !parseNumber(args[1], serial.count, 10) || serial.count < 1 ||
                serial.count > MaxSerialBytes)
                return fail("serial takes a port from 1 to 4 and a count of bytes from 1 to " +
                            std::to_string(MaxSerialBytes));
            script.items.push_back(serial);
        } else if (directive == "dump" || directive == "screenshot") {
            if (args.empty()) return fail(std::string(directive) + " needs a path");
            std::string path(rest);
            while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
            while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) path.erase(0, 1);
            if (directive == "dump")
                script.items.push_back(ScriptDump{std::move(path)});
            else
                script.items.push_back(ScriptScreenshot{std::move(path)});
        } else {
            return fail("unknown directive \"" + std::string(directive) + "\"");
        }
        if (script.items.size() > MaxScriptItems) return fail("script too long");
        if (end == text.size()) break;
    }
    return script;
}

} // namespace miravelt
