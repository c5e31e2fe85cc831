// The one place that knows every command. A command is its own file, which
// defines its record (key, label, icon, handler), and one row here.
#include "app/command_table.h"

#include "block/block_command.h"
#include "block/zoom_command.h"
#include "core/quit_command.h"
#include "draw/conics_command.h"
#include "draw/erase_command.h"
#include "draw/lines_command.h"
#include "draw/paint_command.h"
#include "draw/text_command.h"
#include "files/file_command.h"
#include "output/dump_command.h"
#include "output/help_command.h"
#include "settings/grid_command.h"
#include "settings/system_command.h"

namespace miravelt {

namespace {

// In the strip's order: each row's index is its place, System (12) to Quit (24).
constexpr CommandTable Commands = {
    &SystemCommandRecord, &LinesCommandRecord, &EraseCommandRecord, &ConicsCommandRecord, &PaintCommandRecord,
    &TextCommandRecord,   &BlockCommandRecord, &ZoomCommandRecord,  &GridCommandRecord,   &FileCommandRecord,
    &DumpCommandRecord,   &HelpCommandRecord,  &QuitCommandRecord,
};

} // namespace

const CommandTable& programCommands() { return Commands; }

} // namespace miravelt
