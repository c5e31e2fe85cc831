/*
 * Lets the user edit the current path on the menu row and changes drive and directory on Enter.
 * The display cells themselves hold the text while it is typed: the loop only moves the mark, and
 * the entry is read back from the row at the end. Esc returns before anything has been changed.
 */
#include "files/change_directory.h"

#include "core/context.h"
#include "core/keys.h"
#include "core/menu_line.h"
#include "core/point_input.h"
#include "core/text_record.h"
#include "display/strip_geometry.h"
#include "files/directory_page.h"
#include "files/file_dialogs.h"
#include "files/file_menus.h"

namespace miravelt {

using namespace file_menus;

namespace {

constexpr int PathColumn = 11;
// Columns 11 to 71 take 61 typed characters; after the last one the mark stands in column 72.
constexpr int LastPathColumn = 71;

// A character of a path, capitals for letters; nothing for keys without one.
std::optional<char> pathChar(uint16_t key) {
    // Only printable ASCII passes, the space included; codes above 0x7E are turned away before the
    // cast could cut them down to a character.
    if (key < 0x20 || key > 0x7E) return std::nullopt;
    char c = static_cast<char>(key);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return c;
}

// Selects the entry's drive, then changes its directory; false when either fails.
bool changeTo(DosDrives& drives, std::string_view entry) {
    const bool namesDrive = entry.size() >= 2 && entry[1] == ':';
    if (namesDrive) {
        // Drives are numbered from 0 for A, so "D:\WORK" selects drive 3 and leaves "\WORK" for
        // changeDirectory. An entry such as "1:" fails here.
        if (entry[0] < 'A' || entry[0] > 'Z' || !drives.selectDrive(entry[0] - 'A')) return false;
        entry.remove_prefix(2);
        if (entry.empty()) return true;
    }
    return drives.changeDirectory(entry);
}

} // namespace

void changeDirectory(Context& ctx) {
    DosDrives& drives = ctx.machine.drives;
    const int rememberedDrive = drives.currentDrive();
    const int row = menuRowCell(ctx.strip.stripPosition);
    DisplayMemory& display = ctx.display;
    writeText(ctx, row, attr::Normal, DirectoryLabel);
    display.fillRun(row + PathColumn, TextColumns - PathColumn, ' ');
    const std::string path = currentPathText(drives);
    writeText(ctx, row + PathColumn, attr::Normal, path);
    int mark = PathColumn + static_cast<int>(path.size());
    display.storeChar(row + mark, TypingMark);
    for (;;) {
        const uint16_t code = waitKeyOrButton(ctx);
        if (code == key::Esc) return;
        if (code == key::Enter) break;
        display.setAttributeLatch(attr::Normal);
        if (code == key::Left || code == key::Backspace) {
            if (mark == PathColumn) continue;
            // The mark stands one cell after the last character, so its old cell is blanked and it
            // then overwrites the character being deleted.
            display.storeChar(row + mark, ' ');
            --mark;
            display.storeChar(row + mark, TypingMark);
            continue;
        }
        const auto c = pathChar(code);
        if (mark > LastPathColumn || !c) continue;
        display.storeChar(row + mark, static_cast<uint8_t>(*c));
        ++mark;
        display.storeChar(row + mark, TypingMark);
    }
    std::string entry;
    for (int column = PathColumn; column < mark; ++column)
        entry += static_cast<char>(display.readChar(row + column));
    // Cleared first so that only an error raised during this change counts. The flag is tested as
    // well as the result: a change that reports success still fails if the flag was set.
    ctx.machine.files.criticalErrorFlag = 0;
    if (!changeTo(drives, entry) || ctx.machine.files.criticalErrorFlag) {
        drives.selectDrive(rememberedDrive);
        showMessage(ctx, PathNotFoundMessage);
    }
}

} // namespace miravelt
