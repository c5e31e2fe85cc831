/*
 * Runs the program on a machine the host has set up: takes memory, shows a banner until a key
 * comes, applies the command line's settings, then loops until Quit or a shutdown. One Context,
 * made in runProgram, carries the state, so its buffers are allocated before anything draws or
 * runs. Each turn of the loop waits in pointInput, which leaves its answer in ctx.input, and then
 * runs the chosen command. A handler's returned Next decides whether another command follows, the
 * loop goes on or the program ends.
 */
#include "app/program.h"

#include "app/command_table.h"
#include "app/picture_history.h"
#include "core/context.h"
#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/paint_box.h"
#include "core/point_input.h"
#include "core/quit_command.h"
#include "core/text_record.h"
#include "core/undo.h"
#include "core/version.h"
#include "display/palette.h"
#include "settings/mouse_port.h"
#include "settings/undo_switch.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace miravelt {

namespace {

// clang-format off
constexpr std::array<std::string_view, 14> BannerLines = {
    "              M I R A V E L T               ",
    "                                            ",
    "A full-screen graphics editor for the TIPC. ",
    "                                            ",
    "                                            ",
    "                                            ",
    "                                            ", // the version, centred
    "                                            ",
    "                                            ",
    "                                            ",
    "                                            ",
    "                                            ",
    "                                            ",
    "                                            ",
};
// clang-format on
constexpr int BannerFirstRow = 6;
constexpr int BannerColumn = 18;
constexpr int BannerVersionLine = 6;

// False only when the block or font buffer is refused; too little room for undo still gives true.
bool allocateMemory(Context& ctx) {
    DosMemory& dos = ctx.machine.memory;
    auto blockBuffer = dos.allocate(BlockBufferParagraphs);
    auto fontBuffer = blockBuffer ? dos.allocate(FontBufferParagraphs) : std::nullopt;
    if (!blockBuffer || !fontBuffer) return false;
    ctx.blockBuffer.bytes = std::move(*blockBuffer);
    ctx.text.fontBuffer = std::move(*fontBuffer);
    // Without room for all three undo blocks the program runs without undo.
    ctx.undo.state = UndoStateKind::Unavailable;
    // A refusal part way leaves the blocks already taken in place, but the state stays
    // Unavailable.
    for (auto& block : ctx.undo.buffer) {
        auto got = dos.allocate(UndoBlockParagraphs);
        if (!got) return true;
        block = std::move(*got);
    }
    ctx.undo.state = UndoStateKind::Off;
    return true;
}

void showBanner(Context& ctx) {
    for (std::size_t i = 0; i < BannerLines.size(); ++i)
        writeText(ctx, (BannerFirstRow + static_cast<int>(i)) * TextColumns + BannerColumn, attr::Normal,
                  BannerLines[i]);
    const std::string version = "version " + std::string(ProgramVersion);
    const int width = static_cast<int>(BannerLines[BannerVersionLine].size());
    // Centred in the 44-character banner line: a text of 11 characters starts at 18 + (44 - 11) /
    // 2 = 34. A longer one starts at 18 and is cut to 44 characters.
    const int column = BannerColumn + std::max(0, (width - static_cast<int>(version.size())) / 2);
    writeText(ctx, (BannerFirstRow + BannerVersionLine) * TextColumns + column, attr::Normal,
              std::string_view(version).substr(0, static_cast<std::size_t>(width)));
}

// The four mode variables every command relies on start afresh.
void resetModes(InteractionState& in) {
    in.blockOutlineMode = false;
    in.anchorMode = AnchorModeKind::AnchorNone;
    in.widthInUse = false;
    in.angleKeyTarget = AngleKeyTargetKind::None;
}

// The index is checked before it picks a table row. Modes are reset here as well as in the main
// loop, so a command reached from another does not inherit its modes.
Next runCommand(Context& ctx, CommandIndex index) {
    if (!isCommand(index)) return Next::mainLoop();
    const CommandHandler handler = ctx.commands[static_cast<std::size_t>(commandNumber(index))]->handler;
    resetModes(ctx.input);
    return handler(ctx);
}

int mainLoop(Context& ctx, PictureHistory* history) {
    InteractionState& in = ctx.input;
    for (;;) {
        // Back here, a command has finished: the history keeps what it changed.
        if (history) history->record(ctx);
        // Tested after the history has recorded and before the next wait, so a shutdown during a
        // command still keeps its picture.
        if (ctx.machine.shutdownRequested()) break;
        in.activeCommand = CommandIndex::None;
        resetModes(in);
        showStripIfHidden(ctx);
        in.pointPrompt = "No active command";
        in.pointCallback = nullptr;
        // The history accepts a request only between beginWait and endWait, so these enclose
        // pointInput alone.
        if (history) history->beginWait();
        pointInput(ctx);
        if (history) {
            const auto step = history->endWait();
            // A command chosen in the same wait wins, and the requested step is dropped.
            if (step && in.chosenIndex == CommandIndex::None) history->step(ctx, *step);
        }
        if (in.chosenIndex == CommandIndex::None || in.enterFlag == 0) continue;
        // A chain of commands runs here without a return to the wait, so the history records it as
        // one state.
        Next next = Next::dispatch(in.chosenIndex);
        while (next.to == Next::To::Dispatch) next = runCommand(ctx, next.chosenIndex);
        if (next.to == Next::To::EndProgram) break;
    }
    // Quit keeps what an F1 just before it left.
    if (history) history->record(ctx);
    endProgram(ctx);
    return 0;
}

// Problems here are reported and the program goes on without that setting.
void applyStartSettings(Context& ctx, const ProgramStart& start) {
    if (start.mousePort != 0 && !switchMousePort(ctx, start.mousePort))
        ctx.machine.reportProblem("serial port " + std::to_string(start.mousePort) +
                                  " is not installed; no mouse is installed");
    if (start.undo && !activateUndo(ctx))
        ctx.machine.reportProblem("not enough memory for undo (see --memory); undo stays off");
    if (!start.pictureName.empty()) ctx.files.lastName(FileKind::Picture) = start.pictureName;
}

} // namespace

// The exit status is 0 even when memory runs out; only the printed text tells.
int runProgram(Machine& machine, const ProgramStart& start) {
    Context ctx(machine, programCommands());
    if (!allocateMemory(ctx)) {
        machine.printText("ERROR: Out of memory\r\n");
        return 0;
    }
    ctx.help.fileHandle = machine.files.openProgramFile("MIRAVELT.HLP");
    // The normal palette returns only after the banner is cleared, so the paint box is drawn under
    // the blank one.
    setPalette(machine.display, BlankPalette);
    machine.clearTextScreen();
    machine.setTextCursorShape(0x2000);
    selectColor(ctx, 1);
    drawPaintBox(ctx);
    showBanner(ctx);
    // Keys typed earlier are discarded, so the banner stays until a fresh key.
    machine.flushKeys();
    machine.readKey();
    machine.clearTextScreen();
    setPalette(machine.display, NormalPalette);
    applyStartSettings(ctx, start);
    return mainLoop(ctx, start.history);
}

} // namespace miravelt
