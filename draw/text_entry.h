#pragma once
// Typing the text of the Text command on the menu row.

#include <optional>
#include <string>

namespace miravelt {

struct Context;

// Shows "Text: " and lets the user type up to 70 characters from 20h to 7Eh,
// the typing position marked by the character DCh. Backspace and Left take
// the last character back. Enter gives the text typed (nothing when none
// was), Esc nothing.
std::optional<std::string> typeText(Context& ctx);

} // namespace miravelt
