/*
 * Asks the user for file names and for the yes or no before a file is overwritten or removed.
 * Names reach the callers with the kind's extension already added, either typed through
 * enterFileName or picked from a list built by filesOfKind. A name typed or picked for a load is
 * also stored as the kind's last name, which is where the next name entry starts. An empty
 * optional means that the caller should stop quietly.
 */
#include "files/file_dialogs.h"

#include "core/context.h"
#include "core/file_picker.h"
#include "core/keys.h"
#include "core/menu_line.h"
#include "core/point_input.h"
#include "core/text_record.h"
#include "display/strip_geometry.h"
#include "files/file_menus.h"

namespace miravelt {

using namespace file_menus;

namespace {

// The name starts right after the 11 characters of NameLabel.
constexpr int NameColumn = 11;
constexpr int NameMaxChars = 8;

// The name with its extension of a slot of a list of that kind.
std::string fileNameOf(const FileList& list, int slot, FileKind kind) {
    return list.name(slot) + std::string(textOf(kind).extension);
}

} // namespace

std::optional<char> fileNameCharAllowed(uint16_t key) {
    // Tested before the cast, which would keep only the low byte: 0x4B41 would otherwise pass as
    // 'A'.
    if (key > 0xFF) return std::nullopt; // a key without a character
    char c = static_cast<char>(key);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (FileNameChars.find(c) == std::string_view::npos) return std::nullopt;
    return c;
}

std::optional<std::string> enterFileName(Context& ctx, FileKind kind) {
    const int row = menuRowCell(ctx.strip.stripPosition);
    DisplayMemory& display = ctx.display;
    writeText(ctx, row, attr::Normal, NameLabel);
    display.fillRun(row + NameColumn, TextColumns - NameColumn, ' ');
    const std::string& last = ctx.files.lastName(kind);
    // The entry starts without the extension: "SUNSET.PIC" gives "SUNSET". Without a dot, find
    // returns npos and the limit of eight characters applies. The view points into the stored last
    // name, so it must not be used once that name is assigned below.
    const std::string_view start =
        std::string_view(last).substr(0, std::min(last.find('.'), std::size_t{NameMaxChars}));
    writeText(ctx, row + NameColumn, attr::Normal, start);
    int mark = NameColumn + static_cast<int>(start.size());
    display.storeChar(row + mark, TypingMark);
    for (;;) {
        const uint16_t code = waitKeyOrButton(ctx);
        if (code == key::Esc) return std::nullopt;
        if (code == key::Enter) break;
        display.setAttributeLatch(attr::Normal);
        if (code == key::Left || code == key::Backspace) {
            if (mark == NameColumn) continue;
            display.storeChar(row + mark, ' ');
            --mark;
            display.storeChar(row + mark, TypingMark);
            continue;
        }
        const auto c = fileNameCharAllowed(code);
        // The eight characters fill columns 11 to 18; with the mark in column 19 further
        // characters are ignored, while Backspace and Enter still work.
        if (mark >= NameColumn + NameMaxChars || !c) continue;
        display.storeChar(row + mark, static_cast<uint8_t>(*c));
        ++mark;
        display.storeChar(row + mark, TypingMark);
    }
    std::string name;
    // The row is the only place where the typed characters are kept, so they are read back up to
    // the mark, which is left out.
    for (int column = NameColumn; column < mark; ++column)
        name += static_cast<char>(display.readChar(row + column));
    name += textOf(kind).extension;
    ctx.files.lastName(kind) = name;
    return name;
}

bool fileExists(Context& ctx, std::string_view name) {
    DosFiles& files = ctx.machine.files;
    // Handle 0 means that the file was not opened. A real handle is closed at once, as only the
    // success of opening matters.
    const uint16_t handle = files.openRead(name);
    if (handle == 0) return false;
    files.close(handle);
    return true;
}

bool confirmOverwrite(Context& ctx) {
    // Item 1 is yes; any other outcome of the menu counts as no.
    ctx.menu.currentItem = 1;
    return showAndChoose(ctx, OverwriteMenu) == 1;
}

FileList filesOfKind(Context& ctx, FileKind kind) {
    return buildFileList(ctx.machine.files, textOf(kind).searchPattern);
}

std::optional<std::string> chooseFileToLoad(Context& ctx, FileKind kind) {
    const FileList list = filesOfKind(ctx, kind);
    const auto slot = pickFile(ctx, list);
    if (!slot) return std::nullopt;
    // The slot is an index into this very list, so the name must be taken from it and not from a
    // newly built one.
    std::string name = fileNameOf(list, *slot, kind);
    ctx.files.lastName(kind) = name;
    return name;
}

std::optional<std::string> chooseNameToSave(Context& ctx, FileKind kind) {
    auto name = enterFileName(ctx, kind);
    // The question is asked only when the file exists. Answering no ends the save without a second
    // name entry, but the typed name has already become the last name.
    if (!name || (fileExists(ctx, *name) && !confirmOverwrite(ctx))) return std::nullopt;
    return name;
}

void removeChosenFile(Context& ctx, FileKind kind) {
    const FileList list = filesOfKind(ctx, kind);
    const auto slot = pickFile(ctx, list);
    if (!slot) return;
    // Nothing is deleted without item 1, yes. The last name stays as it was, even when it names
    // the removed file.
    ctx.menu.currentItem = 1;
    if (showAndChoose(ctx, RemoveMenu) != 1) return;
    if (!ctx.machine.files.remove(fileNameOf(list, *slot, kind))) showFileError(ctx);
}

void showFileError(Context& ctx) { showMessage(ctx, FileErrorMessage); }

} // namespace miravelt
