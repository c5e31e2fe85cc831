#pragma once
// What the install and package tests share: shell commands run in a scratch
// folder, and the files an install holds.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace miravelt::test {

struct CommandRun {
    int status = -1;
    std::string out, err;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command in `dir` (paths here are the tests' own) and keeps what it printed.
inline CommandRun shell(const std::filesystem::path& dir, const std::string& command) {
    const std::string full = "cd '" + dir.string() + "' && { " + command + "; } >'" +
                             (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
                             "' </dev/null";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(dir / "out.txt"), readText(dir / "err.txt")};
}

inline bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::vector<std::string> filesUnder(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// What an install of the program holds below its prefix, the shipped data files included.
inline std::vector<std::string> expectedFiles() {
    std::vector<std::string> files = {
        "bin/miravelt",
        "share/applications/miravelt.desktop",
        "share/doc/miravelt/changelog.gz",
        "share/doc/miravelt/copyright",
        "share/doc/miravelt/README.md",
        "share/icons/hicolor/scalable/apps/miravelt.svg",
        "share/man/man1/miravelt.1.gz",
        "share/mime/packages/miravelt.xml",
        "share/thumbnailers/miravelt.thumbnailer",
    };
    for (const int size : {16, 32, 48, 64, 128, 256})
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/miravelt.png");
    const std::filesystem::path data = std::filesystem::path(MIRAVELT_SOURCE_DIR) / "data";
    for (const std::string& file : filesUnder(data))
        if (std::filesystem::path(file).filename() != "README.md") files.push_back("share/miravelt/" + file);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace miravelt::test
