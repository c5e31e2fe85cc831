/*
 * Finds the window program and replaces the running process with it. The search starts from the
 * folder of the running executable and falls back to the installed path, which is returned without
 * checking that it exists.
 */
#include "hosts/common/window_part.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace miravelt {

namespace {

std::filesystem::path programFolder() {
    std::error_code ec;
    // The link names the executable itself, however the program was called; on failure the empty
    // path skips the search.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

} // namespace

std::filesystem::path findWindowPart(const std::filesystem::path& fromProgram,
                                     const std::filesystem::path& installed) {
    const std::filesystem::path folder = programFolder();
    std::error_code ec;
    if (!folder.empty()) {
        for (const auto& candidate : {(folder / fromProgram).lexically_normal(), folder / "miravelt-window"})
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return installed;
}

void execWindowPart(const std::filesystem::path& part, char** argv, std::string& error) {
    // An absolute path, never one looked up on PATH or in the current directory.
    execv(part.c_str(), argv);
    // Reached only when execv failed, since success does not return.
    error = "cannot start the window part " + part.string() + ": " + std::strerror(errno);
}

} // namespace miravelt
