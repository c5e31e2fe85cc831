// Draws a line of text in each of the given font files with the program's own
// drawText, and writes the screen as a PNG in the picture's true proportions.
//
//   font_sheet OUT.png FONT.FON ...

#include "app/command_table.h"
#include "core/context.h"
#include "draw/draw_text.h"
#include "draw/font_file.h"
#include "platform/host/png_writer.h"
#include "platform/machine.h"
#include "platform/video/screen_renderer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace miravelt;

// Every letter, and a capital J beside lower-case ones.
constexpr std::string_view Sample = "Judge my vow, sphinx of black quartz!";
constexpr int LabelColumns = 14;
constexpr int TextRowPixels = 12;
// Each sample stands on a line of two text rows, its baseline 3 pixels above
// the line's bottom so that the descenders fit.
constexpr int LinePixels = 2 * TextRowPixels;
constexpr int BoxHeight = 15; // capitals 14 pixels high
constexpr int SampleLeft = LabelColumns * 9;

// A pixel is 9/5 as high as wide: the sheet doubles every column and gives
// each row 3.6 rows on average.
constexpr int ScaleX = 2;
constexpr double ScaleY = 3.6;

bool loadFont(Context& ctx, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const ReadBytes read = [&](std::span<uint8_t> into) {
        in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
        return static_cast<std::size_t>(in.gcount());
    };
    ctx.text.fontBuffer.assign(FontBufferBytes, 0);
    return readFontFile(read, std::span<uint8_t, FontBufferBytes>(ctx.text.fontBuffer.data(),
                                                                  FontBufferBytes)) == FontRead::Loaded;
}

std::vector<uint32_t> trueProportions(const std::vector<uint32_t>& frame, int& width, int& height) {
    width = ScreenWidth * ScaleX;
    height = static_cast<int>(ScreenHeight * ScaleY);
    std::vector<uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int source = static_cast<int>(y / ScaleY);
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(y * width + x)] =
                frame[static_cast<std::size_t>(source * ScreenWidth + x / ScaleX)];
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: font_sheet OUT.png FONT.FON ...\n", stderr);
        return 2;
    }
    Machine machine;
    Context ctx(machine, programCommands());
    DisplayMemory& display = machine.display;
    display.writePalette(PaletteGun::Blue, 0xAA);
    display.writePalette(PaletteGun::Red, 0xCC);
    display.writePalette(PaletteGun::Green, 0xF0);

    const int lines = argc - 2;
    const int top = (ScreenHeight - lines * LinePixels) / 2 / TextRowPixels * TextRowPixels;
    ctx.text.string = std::string(Sample);
    const int n = static_cast<int>(Sample.size());
    for (int i = 0; i < lines; ++i) {
        const std::filesystem::path path = argv[i + 2];
        if (!loadFont(ctx, path)) {
            std::fprintf(stderr, "font_sheet: %s is not a font file\n", path.c_str());
            return 1;
        }
        const int lineTop = top + i * LinePixels;
        const auto color = static_cast<uint8_t>(i % 7 + 1);
        const std::string label = path.filename().string();
        display.setAttributeLatch(static_cast<uint8_t>(0x08 | color));
        display.storeText((lineTop / TextRowPixels + 1) * TextColumns + 1, label.c_str(),
                          static_cast<int>(label.size()));

        const auto baseline = static_cast<int16_t>(lineTop + LinePixels - 5);
        ctx.input.currentColor = color;
        ctx.input.cursor = {static_cast<int16_t>(SampleLeft), baseline};
        ctx.input.anchor = {static_cast<int16_t>(SampleLeft + 16 * n),
                            static_cast<int16_t>(baseline - BoxHeight)};
        drawText(ctx, LineMode::Final);
    }

    int width = 0, height = 0;
    const auto sheet = trueProportions(renderScreen(display.bytes()), width, height);
    if (!writePng(argv[1], sheet, width, height)) {
        std::fprintf(stderr, "font_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
