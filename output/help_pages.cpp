/*
 * Shows one help topic as a text page. The page is first read whole into the block buffer,
 * replacing what its start held, and the display is touched only once that has succeeded; a
 * failure before then ends in the HelpFileMissing message.
 */
#include "output/help_pages.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/point_input.h"
#include "display/palette.h"

#include <algorithm>

namespace miravelt {

namespace {

// Topic 1 is {0, 25}, so topic 2 must start at 25 and, with 9 lines, topic 3 at 34; the last, 250
// + 9, must reach 259.
static_assert(
    [] {
        int next = 0;
        for (const HelpTopic& t : HelpTopicTable) {
            if (t.firstLine != next || t.lines < 1 || t.lines > TextRows) return false;
            next += t.lines;
        }
        return next == HelpFileLines;
    }(),
    "each topic begins where the one before it ends, and all fill the help file");

} // namespace

void showHelpTopic(Context& ctx, int topic) {
    const uint16_t handle = ctx.help.fileHandle;
    if (handle == 0 || topic < 1 || topic > HelpTopics) {
        showMessage(ctx, HelpFileMissing);
        return;
    }
    const HelpTopic& t = HelpTopicTable[static_cast<std::size_t>(topic - 1)];
    DosFiles& files = ctx.machine.files;
    if (!files.seek(handle, static_cast<long>(t.firstLine) * HelpLineBytes)) {
        showMessage(ctx, HelpFileMissing);
        return;
    }
    // The page is read into the start of the block buffer; what the file does not hold stays blank.
    const std::size_t bytes = static_cast<std::size_t>(t.lines) * HelpLineBytes;
    if (ctx.blockBuffer.bytes.size() < bytes) {
        showMessage(ctx, HelpFileMissing);
        return;
    }
    const auto page = std::span(ctx.blockBuffer.bytes).first(bytes);
    std::fill(page.begin(), page.end(), uint8_t{' '});
    // Cleared first, so that an error left by an earlier call is not taken for this read's.
    ctx.machine.files.criticalErrorFlag = 0;
    files.read(handle, page);
    if (ctx.machine.files.criticalErrorFlag != 0) {
        showMessage(ctx, HelpFileMissing);
        return;
    }

    DisplayMemory& display = ctx.display;
    setPalette(display, BlankPalette);
    ctx.machine.clearTextScreen();
    display.setAttributeLatch(0x0F);
    // Steps by 82 bytes in the page but 80 cells on screen, dropping each line's CR LF.
    for (int i = 0; i < t.lines; ++i)
        display.storeRun(i * TextColumns,
                         page.subspan(static_cast<std::size_t>(i) * HelpLineBytes, HelpLineCharacters));
    waitKeyOrButton(ctx);
    // The text goes before the normal palette returns.
    ctx.machine.clearTextScreen();
    setPalette(display, NormalPalette);
}

} // namespace miravelt
