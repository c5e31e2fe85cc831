#include "draw/font_list.h"

#include "core/context.h"
#include "core/menu_line.h"

#include <algorithm>

namespace miravelt {

std::vector<std::string> fontListNames(std::span<const std::string> directoryFonts,
                                       std::span<const std::string> shippedFonts) {
    std::vector<std::string> names(directoryFonts.begin(),
                                   directoryFonts.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                directoryFonts.size(), MaxFontListNames)));
    std::vector<std::string> shipped(shippedFonts.begin(), shippedFonts.end());
    std::ranges::sort(shipped);
    for (const std::string& name : shipped) {
        if (names.size() >= MaxFontListNames) break;
        if (std::ranges::find(names, name) != names.end()) continue;
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> pickFontFile(Context& ctx) {
    showMessage(ctx, "No files.  Press any key...");
    return std::nullopt;
}

uint16_t openFontFile(Context& ctx, const std::string& name) { return ctx.machine.files.openRead(name); }

} // namespace miravelt
