#pragma once
// The window is a program part of its own, miravelt-window, so that a run
// without a window (a headless script, a conversion, a preview, --version)
// loads no SDL and no audio or video library: the program hands a window's
// run to it whole, with the same arguments, by exec.

#include <filesystem>
#include <string>

namespace miravelt {

// Where the window part lies: at `fromProgram` from the program's folder
// (the installed layout, so that an installed tree moved elsewhere still
// finds it), else beside the program (a build folder), else at `installed`.
std::filesystem::path findWindowPart(const std::filesystem::path& fromProgram,
                                     const std::filesystem::path& installed);

// Replaces this process with the window part given argv; returns only when
// that cannot be, with the reason in `error`.
void execWindowPart(const std::filesystem::path& part, char** argv, std::string& error);

} // namespace miravelt
