#pragma once
// A start that fails: its message on standard error and, where nobody reads
// that (hosts/common/failed_start), in a message box of SDL's, which needs no
// toolkit, until the person at the display closes it.

#include <string>

namespace miravelt {

// "miravelt: MESSAGE" on standard error, then the box when one is wanted.
void reportFailedStart(const std::string& message);

// The box alone, for a message already on standard error.
void showFailedStartBox(const std::string& message);

} // namespace miravelt
