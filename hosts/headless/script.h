#pragma once
// The headless script: input for a run without a window, read and checked
// whole before the program starts.
//
//   key K ...          keys, each a name or four hex digits, optionally *N to repeat
//   type TEXT          the characters after the first space, each as its key code
//   mouse B ...        hex bytes arriving together on mouse port 1
//   serial N COUNT     waits for COUNT bytes from serial port N's host line and delivers them together
//   typeahead K ...    keys that enter the buffer as soon as earlier input is consumed
//   polls N            the next N looks at the keyboard without a wait find nothing
//   dump PATH          the display memory, when the program next waits for input
//   screenshot PATH    a PNG of the screen, when the program next waits for input
//   kill               the program kills itself (SIGKILL) when it next waits for input with every
//                      key read; right after a polls line, at the look that ends the polls
//   history back [N]   N steps (default 1) back or forward through the picture's history, each
//   history forward [N]  when the program next waits between commands; skipped at any other wait
//   # ...              a comment; blank lines are skipped
//
// Repeats are kept as counts, never expanded, and every limit is checked on
// the counts before anything is stored, so no script can make the reader
// hold more than its own size again in memory.

#include "app/picture_history.h"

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
// Holds back what follows for N looks at the keyboard that do not wait (a long
// operation's key test), so that a typeahead after it arrives in the middle.
struct ScriptPolls {
    int count;
};
struct ScriptMouse {
    std::vector<uint8_t> bytes;
};
struct ScriptSerial {
    uint16_t port;
    uint16_t count;
};
struct ScriptDump {
    std::string path;
};
struct ScriptScreenshot {
    std::string path;
};
struct ScriptKill {};
// Steps through the picture's history, asked of the program as the window's keys ask.
struct ScriptHistory {
    HistoryStep step;
    uint32_t count = 1;
};

using ScriptItem = std::variant<ScriptKey, ScriptTypeahead, ScriptPolls, ScriptMouse, ScriptSerial,
                                ScriptDump, ScriptScreenshot, ScriptKill, ScriptHistory>;

struct ScriptError {
    int line;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptItem> items;
    std::optional<ScriptError> error;
};

// Every key, character, polls line, mouse burst, serial line, dump, screenshot,
// kill and history step is one event.
inline constexpr uint64_t MaxScriptEvents = 10'000'000;
// Items as stored: a run of one key is one item, so is a mouse burst.
inline constexpr std::size_t MaxScriptItems = 250'000;
inline constexpr uint32_t MaxKeyRepeat = 100'000;
inline constexpr std::size_t MaxScriptPathBytes = 4095;
// Most bytes one serial directive waits for (the mouse's queue holds 50).
inline constexpr uint16_t MaxSerialBytes = 1024;

ParsedScript parseScript(std::string_view text);
// The code of a key name ("Enter", "FineLeft") or of four hex digits.
std::optional<uint16_t> keyCodeOfName(std::string_view name);
// Every key name the script knows.
std::vector<std::string_view> scriptKeyNames();

// Text from a script as a message may show it: in double quotes, at most 80
// characters of it, every byte that is not printable ASCII (and \ and ") escaped.
std::string quotedExcerpt(std::string_view text);

} // namespace miravelt
