#pragma once
// The whole state of one run of the program, grouped by subsystem. Tests make
// a fresh one over a fresh machine.

#include "block/block_state.h"
#include "block/zoom_state.h"
#include "core/block_buffer_state.h"
#include "core/interaction_state.h"
#include "core/line_state.h"
#include "core/mark_ledger_state.h"
#include "core/menu_state.h"
#include "core/mouse_state.h"
#include "core/paint_pattern_state.h"
#include "core/undo_state.h"
#include "display/block_rect.h"
#include "display/strip_state.h"
#include "draw/conic_state.h"
#include "draw/paint_state.h"
#include "draw/text_state.h"
#include "files/files_state.h"
#include "output/dump_state.h"
#include "output/help_state.h"
#include "platform/machine.h"
#include "settings/grid_state.h"
#include "settings/system_state.h"

namespace miravelt {

struct Context {
    explicit Context(Machine& m);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Machine& machine;
    DisplayMemory& display;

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
