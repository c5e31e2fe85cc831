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
//   # ...              a comment; blank lines are skipped

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace miravelt {

struct ScriptKey {
    uint16_t code;
};
struct ScriptTypeahead {
    uint16_t code;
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

using ScriptItem = std::variant<ScriptKey, ScriptTypeahead, ScriptPolls, ScriptMouse, ScriptSerial,
                                ScriptDump, ScriptScreenshot>;

struct ScriptError {
    int line;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptItem> items;
    std::optional<ScriptError> error;
};

inline constexpr std::size_t MaxScriptItems = 1'000'000;
// Most bytes one serial directive waits for (the mouse's queue holds 50).
inline constexpr uint16_t MaxSerialBytes = 1024;

ParsedScript parseScript(std::string_view text);
// The code of a key name ("Enter", "FineLeft") or of four hex digits.
std::optional<uint16_t> keyCodeOfName(std::string_view name);

} // namespace miravelt
