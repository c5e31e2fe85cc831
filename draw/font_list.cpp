/*
 * Builds the list of fonts on offer, has the user pick from it and opens the picked file. Both the
 * listing and the opening put the current directory before the shipped folder, so a name leads to
 * the same font in each.
 */
#include "draw/font_list.h"

#include "core/context.h"
#include "core/file_list.h"
#include "core/file_picker.h"

#include <algorithm>

namespace miravelt {

namespace {

constexpr std::string_view FontPattern = "*.FON";
constexpr std::string_view FontExtension = ".FON";
// The shipped fonts' folder in the program's data folder.
constexpr std::string_view ShippedFontsFolder = "fonts";
constexpr auto MaxNames = static_cast<std::size_t>(FileListMaxNames);

} // namespace

std::vector<std::string> fontListNames(std::span<const std::string> directoryFonts,
                                       std::span<const std::string> shippedFonts) {
    // The cap applies here too, so a full directory leaves no room for shipped fonts.
    std::vector<std::string> names(directoryFonts.begin(),
                                   directoryFonts.begin() + std::min(directoryFonts.size(), MaxNames));
    std::vector<std::string> shipped(shippedFonts.begin(), shippedFonts.end());
    std::sort(shipped.begin(), shipped.end());
    for (const std::string& name : shipped) {
        if (names.size() >= MaxNames) break;
        // Shipped names already added are searched as well, so a repeated one is listed once.
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> pickFontFile(Context& ctx) {
    DosFiles& files = ctx.machine.files;
    const FileList here = buildFileList(files, FontPattern);
    std::vector<std::string> directoryFonts;
    for (int i = 0; i < here.count; ++i) directoryFonts.push_back(here.name(i));
    std::vector<std::string> shippedFonts;
    // The names are cut at their first dot to compare with the directory's; without a dot, find
    // gives npos and substr keeps the whole name.
    for (const std::string& name : files.programFolderNames(ShippedFontsFolder, FontPattern))
        shippedFonts.push_back(name.substr(0, name.find('.')));

    FileList list;
    for (const std::string& name : fontListNames(directoryFonts, shippedFonts)) {
        // The cut keeps a long name from running over into the next slot's characters.
        const std::string shown = name.substr(0, FileListNameChars);
        std::copy(shown.begin(), shown.end(), list.slots.begin() + list.count * FileListSlotChars);
        ++list.count;
    }
    const auto slot = pickFile(ctx, list);
    if (!slot) return std::nullopt;
    return list.name(*slot) + std::string(FontExtension);
}

uint16_t openFontFile(Context& ctx, const std::string& name) {
    DosFiles& files = ctx.machine.files;
    // A handle of 0 means the open failed, and only then is the shipped folder tried.
    if (const uint16_t handle = files.openRead(name)) return handle;
    return files.openProgramFolderFile(ShippedFontsFolder, name);
}

} // namespace miravelt
