/*
 * Turns colour numbers into names, and option text back into colour numbers or RGB values. One
 * table serves both directions, its order being the numbering, and the RGB lookup tries a name or
 * digit before it reads hex.
 */
#include "hosts/common/color_names.h"

#include "platform/video/screen_renderer.h"

#include <array>
#include <charconv>

namespace miravelt {

namespace {
constexpr std::array<const char*, 8> Names = {"black", "blue", "red",    "magenta",
                                              "green", "cyan", "yellow", "white"};
} // namespace

const char* colorName(int colorNumber) {
    return colorNumber >= 0 && colorNumber < 8 ? Names[static_cast<std::size_t>(colorNumber)] : "?";
}

std::optional<uint8_t> colorNumberOfName(std::string_view text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '7') return static_cast<uint8_t>(text[0] - '0');
    for (std::size_t c = 0; c < Names.size(); ++c)
        if (text == Names[c]) return static_cast<uint8_t>(c);
    return {};
}

std::optional<uint32_t> rgbOfName(std::string_view text) {
    if (const auto number = colorNumberOfName(text)) return colorRgb(*number) & 0xFFFFFF;
    if (text.size() != 7 || text[0] != '#') return {};
    uint32_t rgb = 0;
    // The parse must end exactly at the seventh character: "#FF8000" gives 0xFF8000, while
    // "#12345G" stops early and is refused.
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (ec != std::errc{} || end != text.data() + 7) return {};
    return rgb;
}

} // namespace miravelt
