#pragma once
// The headless script: input for a run without a window, read and checked
// whole before the program starts.
//
//   key K ...          keys, each a name or four hex digits, optionally *N to repeat
//   type TEXT          the characters after the first space, each as its key code
//   mouse B ...        hex bytes arriving together on mouse port 1
//   typeahead K ...    keys that enter the buffer as soon as earlier input is consumed
//   dump PATH          the display memory, when the program next waits for input
//   screenshot PATH    a PNG of the screen, when the program next waits for input
//   kill               the program kills itself (SIGKILL) when it next waits for input
//   # ...              a comment; blank lines are skipped
//
// Repeats are kept as counts, never expanded, and every limit is checked on
// the counts before anything is stored, so no script can make the reader
// hold more than its own size again in memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace miravelt {

// A key pressed `count` times in a row.
struct ScriptKey {
    uint16_t code;
    uint32_t count = 1;
};
struct ScriptTypeahead {
    uint16_t code;
    uint32_t count = 1;
};
struct ScriptMouse {
    std::vector<uint8_t> bytes;
};
struct ScriptDump {
    std::string path;
};
struct ScriptScreenshot {
    std::string path;
};
struct ScriptKill {};

using ScriptItem =
    std::variant<ScriptKey, ScriptTypeahead, ScriptMouse, ScriptDump, ScriptScreenshot, ScriptKill>;

struct ScriptError {
    int line;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptItem> items;
    std::optional<ScriptError> error;
};

// Every key, character, mouse burst, dump, screenshot and kill is one event.
inline constexpr uint64_t MaxScriptEvents = 10'000'000;
// Items as stored: a run of one key is one item, so is a mouse burst.
inline constexpr std::size_t MaxScriptItems = 250'000;
inline constexpr uint32_t MaxKeyRepeat = 100'000;
inline constexpr std::size_t MaxScriptPathBytes = 4095;

ParsedScript parseScript(std::string_view text);
// The code of a key name ("Enter", "FineLeft") or of four hex digits.
std::optional<uint16_t> keyCodeOfName(std::string_view name);
// Every key name the script knows.
std::vector<std::string_view> scriptKeyNames();

// Text from a script as a message may show it: in double quotes, at most 80
// characters of it, every byte that is not printable ASCII (and \ and ") escaped.
std::string quotedExcerpt(std::string_view text);

} // namespace miravelt
