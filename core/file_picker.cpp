/*
 * Lets the user pick a slot in a loop that draws the visible names, highlights the current one,
 * waits for a key and acts on it. The window's first slot and the current slot move together only
 * at the edges, so the current name stays in view.
 */
#include "core/file_picker.h"

#include "core/context.h"
#include "core/file_list.h"
#include "core/keys.h"
#include "core/menu_line.h"
#include "core/text_record.h"
#include "display/strip_geometry.h"

#include <algorithm>

namespace miravelt {

namespace {

constexpr int SlotsShown = 8;

} // namespace

std::optional<int> pickFile(Context& ctx, const FileList& list) {
    const int row = menuRowCell(ctx.strip.stripPosition);
    ctx.display.fillRun(row, TextColumns, ' ');
    if (list.count == 0) {
        showMessage(ctx, NoFilesMessage);
        return std::nullopt;
    }
    int window = 0;
    int current = 0;
    ctx.menu.mouseAccumulator = 0;
    // Counted in characters: three names give 30, and a long list is capped at the row's width.
    const std::size_t shown = static_cast<std::size_t>(std::min(FileListSlotChars * list.count, TextColumns));
    for (;;) {
        writeText(ctx, row, attr::MenuItem,
                  std::string_view(list.slots.data() + static_cast<std::size_t>(window) * FileListSlotChars,
                                   shown));
        const int currentCell = row + (current - window) * FileListSlotChars;
        // Leaves out the slot's last two characters, so a blank gap separates the highlight from
        // the next name.
        const std::string_view currentName = list.slot(current).substr(0, FileListNameChars);
        writeText(ctx, currentCell, attr::Highlight, currentName);
        const uint16_t code = readMenuInput(ctx);
        // Done before the key is handled, while currentCell still matches the name on screen.
        writeText(ctx, currentCell, attr::MenuItem, currentName);
        switch (code) {
        case key::Esc:
            return std::nullopt;
        case key::Enter:
            return current;
        case key::Right:
            ctx.menu.mouseAccumulator = 0;
            if (current == list.count - 1) break;
            // With window 0 and current 7, Right gives window 1 and current 8, again the last
            // place shown.
            if (current == window + SlotsShown - 1) ++window;
            ++current;
            break;
        case key::Left:
            ctx.menu.mouseAccumulator = 0;
            if (current == 0) break;
            if (current == window) --window;
            --current;
            break;
        default:
            break;
        }
    }
}

} // namespace miravelt
