#include "platform/text_font.h"

namespace miravelt {

// Placeholder until the glyph table is drawn: every character a box.
const std::array<Glyph, 256>& textFont() {
    static const std::array<Glyph, 256> font = [] {
        std::array<Glyph, 256> f{};
        for (int c = 0x21; c < 0x7F; ++c) f[c] = {0, 0x0FE, 0x082, 0x082, 0x082, 0x082, 0x082, 0x082, 0x0FE, 0, 0, 0};
        f[0xDB].fill(0x1FF);
        return f;
    }();
    return font;
}

} // namespace miravelt
