#pragma once
// What the program tells whoever started it, on standard error. A message
// often holds a name from outside (a file, a device, a command), which may
// hold a newline or an escape sequence: every byte that is not printable
// ASCII is written as \xHH, as the script's errors write them, so that
// nothing in a name reaches the terminal raw.

#include <string>
#include <string_view>

namespace miravelt {

// Every byte outside 20h to 7Eh as \xHH; the rest as it is.
std::string escapedControls(std::string_view text);

// "miravelt: MESSAGE" and a newline on standard error, the message escaped.
void tellUser(std::string_view message);

} // namespace miravelt
