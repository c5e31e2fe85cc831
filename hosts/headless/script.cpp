/*
 * Turns the text of a script into a list of typed items, or into one error with its line number.
 * parseScript cuts the text into lines and hands them in order to one Parser, which picks a
 * handler by the first word and gathers the items. A handler checks its words first, then asks
 * room() for space, and only then stores, so the event and item limits hold at every point.
 * Presses next to each other of one key and one kind merge into a run, even across lines. The
 * first refused line ends the reading, and the items gathered until then are dropped.
 */
#include "hosts/headless/script.h"

#include <array>
#include <charconv>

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

constexpr std::size_t ExcerptLength = 80;

// Only space and tab part words; any other control character stays inside its word and makes that
// word fail its check.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line one at a time, so that a huge line costs no memory.
class Words {
  public:
    explicit Words(std::string_view line) : line_(line) {}
    std::optional<std::string_view> next() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
        if (pos_ == line_.size()) return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // What follows the last word taken, after the one blank that ends it.
    std::string_view rest() const {
        // pos_ stands on the blank that ended the word, so exactly one blank is dropped. For "type
        // a" with two spaces this gives " a", and the second space is typed as a key.
        return pos_ < line_.size() ? line_.substr(pos_ + 1) : std::string_view{};
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// True only when the number uses up the whole text and fits T. "5x" is refused although from_chars
// reads the 5, and it may already have put that 5 in value, so callers must not use value after
// false. No leading blank, plus sign or "0x" is accepted.
template <typename T> bool parseNumber(std::string_view text, T& value, int base) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Holds what the lines have given so far. A refused line may leave its earlier keys in items_, so
// the items are of use only if every line was accepted.
class Parser {
  public:
    // False with a message when the line is refused.
    bool line(std::string_view text, std::string& message);
    std::vector<ScriptItem> take() { return std::move(items_); }

  private:
    bool keys(Words& words, bool typeahead, std::string& message);
    bool type(std::string_view text, std::string& message);
    bool mouse(Words& words, std::string& message);
    bool polls(Words& words, std::string& message);
    bool serial(Words& words, std::string& message);
    bool history(Words& words, std::string& message);
    bool path(std::string_view directive, std::string_view text, std::string& message);
    // Room for `events` more events in one more item; checked before it is stored.
    bool room(uint64_t events, std::string& message);
    template <typename Run> void addRun(uint16_t code, uint32_t count);

    std::vector<ScriptItem> items_;
    uint64_t events_ = 0;
};

// Tests both limits before it charges the events, so a refusal changes nothing. It assumes a new
// item is needed: with items_ at its limit, even a press that would only lengthen the last run is
// refused. The sum cannot overflow, as events_ never passes MaxScriptEvents and callers ask for at
// most MaxKeyRepeat at once.
bool Parser::room(uint64_t events, std::string& message) {
    if (events_ + events > MaxScriptEvents) {
        message = "the script has more than " + std::to_string(MaxScriptEvents) + " events";
        return false;
    }
    if (items_.size() >= MaxScriptItems) {
        message = "the script has more than " + std::to_string(MaxScriptItems) + " items";
        return false;
    }
    events_ += events;
    return true;
}

// Presses of the same key in a row make one run.
template <typename Run> void Parser::addRun(uint16_t code, uint32_t count) {
    // Only the last item can grow, and only if it has the same type and code, so the order of
    // input is kept. "key Up*3 Up" gives one run of 4, while a typeahead Up after it starts its
    // own item.
    if (!items_.empty())
        if (auto* last = std::get_if<Run>(&items_.back()); last && last->code == code) {
            last->count += count; // at most MaxScriptEvents in all, so it fits
            return;
        }
    items_.push_back(Run{code, count});
}

bool Parser::keys(Words& words, bool typeahead, std::string& message) {
    bool any = false;
    while (auto word = words.next()) {
        any = true;
        std::string_view name = *word;
        uint32_t repeat = 1;
        // The first star splits the word: "Up*3" is the name "Up" with repeat 3. "Up*" and "Up*0"
        // are refused. A star itself can be pressed through "type" or as 002A, not as a bare "*"
        // here.
        if (const auto star = name.find('*'); star != std::string_view::npos) {
            if (!parseNumber(name.substr(star + 1), repeat, 10) || repeat < 1 || repeat > MaxKeyRepeat) {
                message = "bad repeat count in " + quotedExcerpt(name);
                return false;
            }
            name = name.substr(0, star);
        }
        const auto code = keyCodeOfName(name);
        if (!code) {
            message = "unknown key " + quotedExcerpt(name);
            return false;
        }
        if (!room(repeat, message)) return false;
        if (typeahead)
            addRun<ScriptTypeahead>(*code, repeat);
        else
            addRun<ScriptKey>(*code, repeat);
    }
    if (!any) message = "no keys given";
    return any;
}

bool Parser::type(std::string_view text, std::string& message) {
    // The whole text is checked before any of it is stored. A tab is refused too, while blanks at
    // the end of the line are typed like other characters. An empty text passes and adds nothing.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            message = "type takes printable characters only";
            return false;
        }
    for (char c : text) {
        if (!room(1, message)) return false;
        addRun<ScriptKey>(static_cast<uint16_t>(static_cast<unsigned char>(c)), 1);
    }
    return true;
}

bool Parser::mouse(Words& words, std::string& message) {
    ScriptMouse burst;
    while (auto word = words.next()) {
        unsigned value = 0;
        // At most two hex digits keep the value within 0 to 255, so the cast to a byte below loses
        // nothing. "7" is taken as 07.
        if (word->size() > 2 || !parseNumber(*word, value, 16)) {
            message = "bad byte " + quotedExcerpt(*word);
            return false;
        }
        burst.bytes.push_back(static_cast<uint8_t>(value));
    }
    if (burst.bytes.empty()) {
        message = "no bytes given";
        return false;
    }
    if (!room(1, message)) return false;
    items_.push_back(std::move(burst));
    return true;
}

bool Parser::polls(Words& words, std::string& message) {
    const auto count = words.next();
    ScriptPolls polls{0};
    // The second next() refuses a word too many. The count is signed, so "-1" does parse and is
    // then turned away by the range test.
    if (!count || words.next() || !parseNumber(*count, polls.count, 10) || polls.count < 1 ||
        polls.count > static_cast<int>(MaxKeyRepeat)) {
        message = "polls takes one count from 1 to " + std::to_string(MaxKeyRepeat);
        return false;
    }
    if (!room(1, message)) return false;
    items_.push_back(polls);
    return true;
}

bool Parser::serial(Words& words, std::string& message) {
    const auto port = words.next();
    const auto count = port ? words.next() : std::nullopt;
    ScriptSerial serial{};
    // A missing port leaves count empty as well, so this one test comes before both are
    // dereferenced.
    if (!count || words.next() || !parseNumber(*port, serial.port, 10) || serial.port < 1 ||
        serial.port > 4 || !parseNumber(*count, serial.count, 10) || serial.count < 1 ||
        serial.count > MaxSerialBytes) {
        message = "serial takes a port from 1 to 4 and a count of bytes from 1 to " +
                  std::to_string(MaxSerialBytes);
        return false;
    }
    if (!room(1, message)) return false;
    items_.push_back(serial);
    return true;
}

bool Parser::history(Words& words, std::string& message) {
    const auto way = words.next();
    const auto count = way ? words.next() : std::nullopt;
    // The count stays 1 when the line gives none.
    ScriptHistory steps{HistoryStep::Back, 1};
    if (!way || (*way != "back" && *way != "forward") || words.next() ||
        (count && (!parseNumber(*count, steps.count, 10) || steps.count < 1 || steps.count > MaxKeyRepeat))) {
        message =
            "history takes back or forward and a count of steps from 1 to " + std::to_string(MaxKeyRepeat);
        return false;
    }
    steps.step = *way == "back" ? HistoryStep::Back : HistoryStep::Forward;
    // Each step is charged as an event though the steps are stored as one item: "history back 5"
    // costs five events.
    if (!room(steps.count, message)) return false;
    items_.push_back(steps);
    return true;
}

bool Parser::path(std::string_view directive, std::string_view text, std::string& message) {
    // Only the ends are trimmed, so a path may hold blanks inside: "dump  my file.bin " names "my
    // file.bin".
    const std::string_view path = trimmed(text);
    if (path.empty()) {
        message = std::string(directive) + " needs a path";
        return false;
    }
    if (path.size() > MaxScriptPathBytes) {
        message =
            std::string(directive) + " path longer than " + std::to_string(MaxScriptPathBytes) + " bytes";
        return false;
    }
    // A path handed to the system as a C string would end at the NUL and name another file.
    if (path.find('\0') != std::string_view::npos) {
        message = std::string(directive) + " path holds a NUL byte";
        return false;
    }
    if (!room(1, message)) return false;
    // line() passes only "dump" or "screenshot", so anything else here is a screenshot.
    if (directive == "dump")
        items_.push_back(ScriptDump{std::string(path)});
    else
        items_.push_back(ScriptScreenshot{std::string(path)});
    return true;
}

bool Parser::line(std::string_view text, std::string& message) {
    Words words(text);
    const auto directive = words.next();
    // A '#' starts a comment only at the front of the first word. In "key Up # note" it is read as
    // a key name and refused.
    if (!directive || directive->front() == '#') return true;
    if (*directive == "key") return keys(words, false, message);
    if (*directive == "typeahead") return keys(words, true, message);
    // The handlers for text and paths get the raw rest of the line, since splitting it into words
    // would lose its blanks.
    if (*directive == "type") return type(words.rest(), message);
    if (*directive == "mouse") return mouse(words, message);
    if (*directive == "polls") return polls(words, message);
    if (*directive == "serial") return serial(words, message);
    if (*directive == "history") return history(words, message);
    if (*directive == "dump" || *directive == "screenshot") return path(*directive, words.rest(), message);
    if (*directive == "kill") {
        if (words.next()) {
            message = "kill takes nothing after it";
            return false;
        }
        if (!room(1, message)) return false;
        items_.push_back(ScriptKill{});
        return true;
    }
    message = "unknown directive " + quotedExcerpt(*directive);
    return false;
}

} // namespace

// Names are compared first and must match in case; hex digits may be in either case. Exactly four
// digits are needed, so "4D00" gives 0x4D00 and the digit key 5 is written 0035, not 5.
std::optional<uint16_t> keyCodeOfName(std::string_view name) {
    for (const KeyName& k : KeyNames)
        if (k.name == name) return k.code;
    uint16_t code = 0;
    if (name.size() == 4 && parseNumber(name, code, 16)) return code;
    return std::nullopt;
}

// The views point at string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> scriptKeyNames() {
    std::vector<std::string_view> names;
    for (const KeyName& k : KeyNames) names.push_back(k.name);
    return names;
}

std::string quotedExcerpt(std::string_view text) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    // The limit counts bytes of the input, not of the output. An escaped byte takes up to four
    // characters, so the result can be well over 80 long.
    for (std::size_t i = 0; i < text.size() && i < ExcerptLength; ++i) {
        // Unsigned, so that a byte above 0x7F gives table indexes from 0 to 15. Byte 0x1B becomes
        // \x1b: 0x1B >> 4 is 1 and 0x1B & 15 is 11, the letter b.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    out += '"';
    // The dots stand outside the quotes, so they can't be mistaken for part of the text.
    if (text.size() > ExcerptLength) out += "...";
    return out;
}

ParsedScript parseScript(std::string_view text) {
    Parser parser;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline counts too; pos then lands one past the end and stops the
        // loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines and comments are counted as well, so the number matches what an editor
        // shows.
        ++lineNumber;
        // Takes off the carriage return of a CRLF ending. It is not a blank, so "Up" would
        // otherwise keep it and be an unknown key.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string message;
        if (!parser.line(line, message)) return {{}, ScriptError{lineNumber, std::move(message)}};
    }
    return {parser.take(), std::nullopt};
}

} // namespace miravelt
