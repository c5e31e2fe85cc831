/*
 * Holds the text rules for DOS names, patterns and paths, without touching the host or keeping
 * state. dosNameOf() decides what counts as an 8.3 name and gives its capitalised form;
 * parseDosPath() applies it to each part of a path, and resolveDosParts() then works out "." and
 * ".." against a current directory. Patterns go another way: name and pattern are both spread into
 * blank-padded fields and compared place by place.
 */
#include "platform/dos/dos_names.h"

#include <algorithm>
#include <array>

namespace miravelt {

namespace {

constexpr std::string_view NamePunctuation = "!#$%&'()-@^_`{}~";

// Changes ASCII letters only, whatever the locale; other bytes pass through, and isDosNameChar()
// refuses those above 7Fh.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A name or pattern as the two blank-padded fields DOS compares.
struct NameFields {
    std::array<char, 8> base;
    std::array<char, 3> extension;
};

template <std::size_t N> void fillField(std::array<char, N>& field, std::string_view text) {
    field.fill(' ');
    for (std::size_t i = 0; i < text.size() && i < N; ++i) {
        if (text[i] == '*') {
            std::fill(field.begin() + static_cast<std::ptrdiff_t>(i), field.end(), '?');
            return;
        }
        field[i] = upper(text[i]);
    }
}

NameFields fieldsOf(std::string_view text) {
    const std::size_t dot = text.find('.');
    NameFields f{};
    fillField(f.base, text.substr(0, dot));
    // Without a dot the extension is blank, not a wildcard: "*" matches only names with no
    // extension, while "*.*" matches every name.
    fillField(f.extension, dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1));
    return f;
}

} // namespace

// Blank, dot, '*', '?', ':' and the separators are not in the set, so a valid name cannot be
// mistaken for a pattern or path, nor its characters for padding.
bool isDosNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           NamePunctuation.find(c) != std::string_view::npos;
}

std::optional<std::string> dosNameOf(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    // Names that are too long are refused, not shortened: "PICTURES1.PIC" has nine characters
    // before the dot and gives nothing. The empty base rules out names such as ".profile".
    if (base.empty() || base.size() > DosBaseMaxChars || extension.size() > DosExtensionMaxChars) return {};
    if (dot != std::string_view::npos && extension.empty()) return {};
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char u = i == dot ? '.' : upper(name[i]);
        // Only the first dot is let through, so "A.B.C" fails here although its extension "B.C" is
        // short enough.
        if (i != dot && !isDosNameChar(u)) return {};
        out += u;
    }
    return out;
}

bool matchesDosPattern(std::string_view dosName, std::string_view pattern) {
    const NameFields name = fieldsOf(dosName);
    const NameFields want = fieldsOf(pattern);
    auto fieldMatches = [](const auto& n, const auto& w) {
        for (std::size_t i = 0; i < n.size(); ++i)
            if (w[i] != '?' && w[i] != n[i]) return false;
        return true;
    };
    return fieldMatches(name.base, want.base) && fieldMatches(name.extension, want.extension);
}

// "c:\art\..\x.pic" gives drive 2, absolute, and the parts ART, ".." and X.PIC. The dots stay in
// the list because resolving them may need the current directory.
std::optional<DosPath> parseDosPath(std::string_view path) {
    DosPath out;
    if (path.size() >= 2 && path[1] == ':') {
        const char letter = upper(path[0]);
        if (letter < 'A' || letter > 'Z') return {};
        out.drive = letter - 'A';
        path.remove_prefix(2);
    }
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (!path.empty() && isSeparator(path.front())) {
        out.absolute = true;
        path.remove_prefix(1);
    }
    if (!path.empty() && isSeparator(path.back())) path.remove_suffix(1);
    while (!path.empty()) {
        const auto end = std::find_if(path.begin(), path.end(), isSeparator);
        const std::string_view part(path.data(), static_cast<std::size_t>(end - path.begin()));
        if (part == "." || part == "..") {
            out.parts.emplace_back(part);
        } else if (auto name = dosNameOf(part)) {
            out.parts.push_back(std::move(*name));
        } else {
            return {}; // also an empty part between two separators
        }
        // Has to come before the next step, which removes the part and one separator more.
        if (end == path.end()) break;
        path.remove_prefix(static_cast<std::size_t>(end - path.begin()) + 1);
        if (path.empty()) return {}; // two separators at the end
    }
    return out;
}

// With ART\OLD current, "..\NEW" gives {ART, NEW}. A part followed by ".." cancels out as text, so
// that folder need not exist.
std::optional<std::vector<std::string>> resolveDosParts(const std::vector<std::string>& current,
                                                        const DosPath& path) {
    std::vector<std::string> parts = path.absolute ? std::vector<std::string>{} : current;
    for (const std::string& part : path.parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return {}; // DOS refuses to go above a drive's root
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

} // namespace miravelt
