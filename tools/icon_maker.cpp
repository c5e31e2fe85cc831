// Writes the program's icon into an icon theme folder:
//   icon_maker OUT  ->  OUT/hicolor/NxN/apps/miravelt.png for each size,
//   OUT/hicolor/scalable/apps/miravelt.svg

#include "hosts/common/app_icon.h"
#include "platform/host/png_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Makes the icon's pixels separately for each size and writes the scalable form last; the first
// file that cannot be written ends the run with status 1, leaving those already written in place.
int main(int argc, char** argv) {
    using namespace miravelt;
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_maker OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
    std::error_code ec;
    for (const int size : AppIconSizes) {
        const auto folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // With an error code passed, a failure here does not throw; a folder that could not be
        // made shows up as a failed write below.
        std::filesystem::create_directories(folder, ec);
        const AppIconImage icon = appIcon(size);
        if (!writePng(folder / "miravelt.png", icon.pixels, size, size)) {
            std::fprintf(stderr, "icon_maker: cannot write %s\n", (folder / "miravelt.png").c_str());
            return 1;
        }
    }
    const auto scalable = theme / "scalable" / "apps";
    std::filesystem::create_directories(scalable, ec);
    std::ofstream svg(scalable / "miravelt.svg", std::ios::binary);
    svg << appIconSvg();
    // Flushing before the test brings out write errors still hidden by buffering; a stream that
    // never opened fails here too.
    if (!svg.flush()) {
        std::fprintf(stderr, "icon_maker: cannot write %s\n", (scalable / "miravelt.svg").c_str());
        return 1;
    }
    return 0;
}
