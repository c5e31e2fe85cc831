#pragma once
// The whole state of one run of the program, grouped by subsystem. Tests make
// a fresh one over a fresh machine.

#include "core/command_record.h"
#include "core/state/block_buffer_state.h"
#include "core/state/block_command_state.h"
#include "core/state/conic_state.h"
#include "core/state/dump_state.h"
#include "core/state/files_state.h"
#include "core/state/grid_state.h"
#include "core/state/help_state.h"
#include "core/state/interaction_state.h"
#include "core/state/line_state.h"
#include "core/state/mark_ledger_state.h"
#include "core/state/menu_state.h"
#include "core/state/mouse_state.h"
#include "core/state/paint_pattern_state.h"
#include "core/state/paint_state.h"
#include "core/state/system_state.h"
#include "core/state/text_state.h"
#include "core/state/undo_state.h"
#include "core/state/zoom_state.h"
#include "display/block_rect.h"
#include "display/strip_state.h"
#include "platform/machine.h"

namespace miravelt {

struct Context {
    // The commands are the CommandTable the program runs (app/command_table.h).
    Context(Machine& m, const CommandTable& table);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Machine& machine;
    DisplayMemory& display;
    // The strip's commands: their keys, labels, icons and handlers.
    const CommandTable& commands;

    InteractionState input;
    MarkLedgerState marks;
    MouseState mouse;
    StripState strip;
    MenuState menu;
    UndoSnapshotState undo;
    BlockRectState blockRect;
    BlockBufferState blockBuffer;
    LineState lines;
    ConicState conics;
    TextState text;
    PaintPatternState pattern;
    PaintState paint;
    BlockCommandState blockCommand;
    ZoomState zoom;
    SystemState system;
    GridState grid;
    FilesState files;
    HelpState help;
    DumpState dump;
};

} // namespace miravelt
