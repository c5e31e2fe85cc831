#pragma once
// Writing the Paint command's fill pattern to a pattern file and reading one
// back (the layout is in pattern_format.h).

#include "files/file_result.h"

#include <string_view>

namespace miravelt {

struct Context;

// False when it could not be written whole; a file of that name that was
// there before is then as it was.
bool writePatternFile(Context& ctx, std::string_view name);

// Makes a whole, valid file's pattern the current one: PatternCaptured is
// set, a pattern put aside for a mix is given up and the paint box shows
// the new one. Any other file leaves the pattern as it was.
FileRead readPatternFile(Context& ctx, std::string_view name);

} // namespace miravelt
