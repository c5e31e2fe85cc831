// Converts Hershey fonts (.jhf) to the program's font files (.FON).
//
//   hershey_to_fon [--report] INPUT.jhf OUTPUT.FON
//   hershey_to_fon [--report] --shipped JHF_FOLDER OUTPUT_FOLDER

#include "tools/hershey_to_fon/font_conversion.h"
#include "tools/hershey_to_fon/shipped_fonts.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace miravelt::hershey;

const char Usage[] = "usage: hershey_to_fon [--report] INPUT.jhf OUTPUT.FON\n"
                     "       hershey_to_fon [--report] --shipped JHF_FOLDER OUTPUT_FOLDER\n";

// Converts one font and returns false on failure, after printing the error to stderr. The text
// that a successful conversion returns is printed only when report is set.
bool convert(const std::filesystem::path& in, const std::filesystem::path& out, bool report) {
    std::string error;
    const auto result = convertFontFile(in, out, error);
    if (!result) {
        std::fprintf(stderr, "hershey_to_fon: %s\n", error.c_str());
        return false;
    }
    if (report) std::printf("%s: %s\n", out.filename().c_str(), result->c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool report = false;
    // The option counts only as the first argument. Once it is erased, the checks below find the
    // other arguments at the same positions with or without it.
    if (!args.empty() && args.front() == "--report") {
        report = true;
        args.erase(args.begin());
    }
    if (args.size() == 3 && args[0] == "--shipped") {
        bool ok = true;
        // convert stands to the left of && so that it runs for each font even after one has
        // failed; ok then stays false and the exit code is 1.
        for (const ShippedFont& font : ShippedFonts)
            ok = convert(std::filesystem::path(args[1]) / font.jhfName,
                         std::filesystem::path(args[2]) / font.fontName, report) &&
                 ok;
        return ok ? 0 : 1;
    }
    // An input name with a leading dash is refused, which also catches --shipped with only one
    // folder.
    if (args.size() != 2 || args[0].starts_with("-")) {
        std::fputs(Usage, stderr);
        return 2;
    }
    return convert(args[0], args[1], report) ? 0 : 1;
}
