/*
 * Shows a full-screen text page about one kind of file and waits for a key or button.
 * showDirectory takes the list ready made and asks the machine's drives for the path and free
 * space itself. The palette is blanked before the page is written and set to normal after it is
 * cleared. currentPathText also supplies the starting text for the path entry.
 */
#include "files/directory_page.h"

#include "core/context.h"
#include "core/file_list.h"
#include "core/point_input.h"
#include "core/text_record.h"
#include "display/palette.h"
#include "files/file_menus.h"

#include <algorithm>

namespace miravelt {

using namespace file_menus;

namespace {

constexpr int TitleRow = 0;
constexpr int TitleColumn = 29;
constexpr int PathRow = 2;
constexpr int NamesRow = 4;
constexpr int CountRow = 20;
constexpr int CountLabelColumn = 4;
constexpr int ClosingRow = 23;
constexpr int ClosingColumn = 31;
// The label leaves ten places for the free space before "KB free".
constexpr uint64_t LargestFreeSpaceShown = 9'999'999'999;

// Cells are counted along the rows from the top left, so one number gives a place on the page.
int cellOf(int row, int column) { return row * TextColumns + column; }

// A number right-aligned so that its last digit is in the given cell.
void writeNumberEndingAt(Context& ctx, int lastCell, uint64_t value) {
    // The start is found by counting back from the last digit: 345 ending at cell 100 starts at
    // cell 98. Longer numbers grow to the left, over whatever is there.
    const std::string digits = std::to_string(value);
    writeText(ctx, lastCell - static_cast<int>(digits.size()) + 1, attr::Normal, digits);
}

} // namespace

std::string currentPathText(const DosDrives& drives) {
    // Drive 0 is A. Where the drive gives no directory the text is still a drive and a backslash,
    // such as "C:\".
    const int drive = drives.currentDrive();
    return std::string(1, static_cast<char>('A' + drive)) + ":\\" +
           drives.currentDirectory(drive).value_or("");
}

void showDirectory(Context& ctx, FileKind kind, const FileList& list) {
    Machine& machine = ctx.machine;
    // The picture stays in the planes, hidden behind a blank palette.
    setPalette(ctx.display, BlankPalette);
    machine.clearTextScreen();
    writeText(ctx, cellOf(TitleRow, TitleColumn), attr::Normal, textOf(kind).directoryTitle);
    writeText(ctx, cellOf(PathRow, 0), attr::Normal, DirectoryLabel);
    writeText(ctx, cellOf(PathRow, static_cast<int>(DirectoryLabel.size())), attr::Normal,
              currentPathText(machine.drives));
    // The slots have a fixed width and lie one after another, so the names go out as a single run,
    // cut after list.count slots. An empty list writes no names.
    writeText(ctx, cellOf(NamesRow, 0), attr::Normal,
              std::string_view(list.slots.data(), static_cast<std::size_t>(FileListSlotChars * list.count)));
    writeText(ctx, cellOf(CountRow, CountLabelColumn), attr::Normal, CountLabel);
    writeNumberEndingAt(ctx, cellOf(CountRow, CountLabelColumn + CountLastDigit),
                        static_cast<uint64_t>(list.count));
    // A drive that gives no figure is shown with 0 KB free.
    const uint64_t freeKilobytes = machine.drives.freeKilobytes(machine.drives.currentDrive()).value_or(0);
    // The cap keeps the number to ten digits; an eleventh would use up the space after "files,".
    writeNumberEndingAt(ctx, cellOf(CountRow, CountLabelColumn + FreeSpaceLastDigit),
                        std::min(freeKilobytes, LargestFreeSpaceShown));
    writeText(ctx, cellOf(ClosingRow, ClosingColumn), attr::Normal, ClosingText);
    waitKeyOrButton(ctx);
    // The text is cleared while the palette is still blank, so the page is gone before the colours
    // return.
    machine.clearTextScreen();
    setPalette(ctx.display, NormalPalette);
}

} // namespace miravelt
