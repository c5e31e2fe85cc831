/*
 * Runs the input loop behind a point request. A pass of pointInput classifies the cursor position,
 * refreshes the menu row, draws the command's preview and the cursor, waits for one event and
 * takes both away again, so that handlers run with neither in the picture. The event is looked up
 * in KeyTable first and then among the command keys. A handler answers NextPass to go round again,
 * or Return to hand the cursor, chosenIndex and enterFlag to the caller. A middle button press is
 * put back as an Enter key and handled a pass later.
 */
#include "core/point_input.h"

#include "core/context.h"
#include "core/cursor.h"
#include "core/debug_check.h"
#include "core/keys.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/status_row.h"
#include "core/tilt_terms.h"
#include "core/undo.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

#include <algorithm>
#include <array>

namespace miravelt {

namespace {

enum class PassResult { NextPass, Return };

// With the strip hidden the whole screen counts as drawing zone. Otherwise the rows outside the
// drawable range are split: 22 rows from iconBarFirstRow are icons, and what remains is the text
// row.
CursorZone zoneOf(const Context& ctx) {
    const StripPositionKind p = ctx.strip.stripPosition;
    if (!stripShown(p)) return CursorZone::DrawingZone;
    const StripGeometry g = stripGeometry(p);
    const int y = ctx.input.cursor.y;
    if (g.drawableRows.contains(y)) return CursorZone::DrawingZone;
    if (y >= g.iconBarFirstRow && y < g.iconBarFirstRow + 22) return CursorZone::IconZone;
    return CursorZone::TextZone;
}

void updateMenuRow(Context& ctx) {
    switch (ctx.input.zone) {
    case CursorZone::DrawingZone:
        showStatusRow(ctx);
        break;
    case CursorZone::IconZone:
        showIconLabel(ctx);
        break;
    case CursorZone::TextZone:
        ctx.display.setAttributeLatch(attr::Normal);
        ctx.display.fillRun(menuRowCell(ctx.strip.stripPosition), TextColumns, ' ');
        break;
    }
}

void callBack(Context& ctx) {
    // A command without a preview leaves the callback null.
    if (ctx.input.pointCallback) ctx.input.pointCallback(ctx);
}

// The cursor and the preview lie in the picture only for the wait.
// Every position point input hands on lies on the screen.
void checkCursorOnScreen([[maybe_unused]] Point cursor) {
    MIRAVELT_DEBUG_CHECK(cursor.x >= 0 && cursor.x < CanvasWidth && cursor.y >= 0 && cursor.y < CanvasHeight,
                         "the cursor within columns 0 to 719 and rows 0 to 299");
}

InputEvent waitShowingCursor(Context& ctx) {
    HeldMark pass(ctx, MarkKind::PointPass);
    // The preview comes before the cursor because the callback may change the cursor position;
    // toggleCursor then draws at the changed place.
    callBack(ctx);
    // What a shape rule made of the cursor goes on to the outline, the labels and the command.
    checkCursorOnScreen(ctx.input.cursor);
    toggleCursor(ctx);
    const InputEvent event = readInputEvent(ctx);
    // Removed before any handler can move the cursor, so the second toggle meets the same position
    // as the first.
    toggleCursor(ctx);
    callBack(ctx);
    return event;
}

// The flag tells the caller how the wait ended: 1 for a picked point or command, 0 for Esc, the
// left button or a history step.
PassResult returnWith(Context& ctx, uint16_t enterFlag) {
    ctx.input.enterFlag = enterFlag;
    return PassResult::Return;
}

// Enter, or a command key: what the chosen index or the cursor's place asks for.
PassResult pick(Context& ctx, bool byCommandKey) {
    InteractionState& in = ctx.input;
    // A command key counts wherever the cursor is. In the icon bar the index is the one
    // showIconLabel stored when it wrote the label.
    if (byCommandKey || in.zone == CursorZone::IconZone) {
        // Colours and Icons are carried out on the spot and the request goes on, so a running
        // command keeps waiting for its point.
        if (isColor(in.chosenIndex)) {
            selectColor(ctx, colorOf(in.chosenIndex));
            return PassResult::NextPass;
        }
        if (in.chosenIndex == CommandIndex::Icons) {
            iconsCommand(ctx);
            return PassResult::NextPass;
        }
        if (!isCommand(in.chosenIndex)) return PassResult::NextPass;
        return returnWith(ctx, 1);
    }
    if (in.zone == CursorZone::TextZone) return PassResult::NextPass;
    // In the drawing zone chosenIndex is still None, which together with flag 1 marks a point
    // rather than a command.
    return returnWith(ctx, 1);
}

PassResult toggleStrip(Context& ctx) {
    if (!ctx.input.stripToggleEnabled) return PassResult::NextPass;
    if (!stripIsShown(ctx)) {
        saveMenuStrip(ctx);
        return PassResult::NextPass;
    }
    restoreMenuStrip(ctx);
    // The whole picture stays in view until the next input arrives.
    waitKeyOrMouseByte(ctx);
    return PassResult::NextPass;
}

PassResult selectWholeArea(Context& ctx) {
    InteractionState& in = ctx.input;
    if (!in.blockOutlineMode || in.anchorMode == AnchorModeKind::AnchorNone) return PassResult::NextPass;
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    // Back to following, so that later steps carry the whole outline along instead of resizing it.
    in.anchorMode = AnchorModeKind::AnchorFollows;
    // The cursor takes the top right corner and the anchor the bottom left, within the rows the
    // strip leaves free.
    in.cursor = {719, static_cast<int16_t>(rows.first)};
    in.anchor = {0, static_cast<int16_t>(rows.last)};
    return PassResult::NextPass;
}

PassResult turnTarget(Context& ctx, int stepDegrees) {
    switch (ctx.input.angleKeyTarget) {
    case AngleKeyTargetKind::None:
        break;
    case AngleKeyTargetKind::TiltAngle:
        ctx.conics.tiltAngle = turnedBy(ctx.conics.tiltAngle, stepDegrees);
        break;
    case AngleKeyTargetKind::TextAngle:
        ctx.text.angle = turnedBy(ctx.text.angle, stepDegrees);
        break;
    }
    return PassResult::NextPass;
}

PassResult mouseEvent(Context& ctx, const InputEvent& event) {
    InteractionState& in = ctx.input;
    MouseState& mouse = ctx.mouse;
    // The left button ends the request before the packet's movement is applied, so the cursor
    // stays where it was.
    if (pressCounts(mouse.escLatch, leftDown(event.status))) {
        mouse.enterLatch = true;
        return returnWith(ctx, 0);
    }
    // Unlike Insert, which flips the mode, the right button fixes the anchor only while it is
    // held: a packet without it sets following again. Requests without an anchor are left alone.
    if (in.anchorMode != AnchorModeKind::AnchorNone)
        in.anchorMode = rightDown(event.status) ? AnchorModeKind::AnchorFixed : AnchorModeKind::AnchorFollows;
    stepCursor(ctx, event.horizontal, 0);
    // The vertical count is negated because rows grow downwards: a count of 5 moves the cursor 5
    // rows up.
    stepCursor(ctx, 0, -event.vertical);
    // Read as Enter by the next pass, with zone and status for the new position.
    if (pressCounts(mouse.enterLatch, middleDown(event.status))) ctx.machine.putKey(key::Enter);
    return PassResult::NextPass;
}

// The action is a plain function pointer, which lambdas without captures convert to, so the table
// can be constexpr.
struct KeyAction {
    uint16_t code;
    PassResult (*act)(Context&, const InputEvent&);
};

// The distances are template arguments, so that each instance has the signature KeyAction stores.
template <int Dx, int Dy> PassResult step(Context& ctx, const InputEvent&) {
    stepCursor(ctx, Dx, Dy);
    return PassResult::NextPass;
}

// Searched in this order.
constexpr std::array<KeyAction, 22> KeyTable = {{
    {key::Insert,
     [](Context& ctx, const InputEvent&) {
         // AnchorNone matches neither branch, so Insert does nothing in a request without an
         // anchor.
         AnchorModeKind& mode = ctx.input.anchorMode;
         if (mode == AnchorModeKind::AnchorFollows)
             mode = AnchorModeKind::AnchorFixed;
         else if (mode == AnchorModeKind::AnchorFixed)
             mode = AnchorModeKind::AnchorFollows;
         return PassResult::NextPass;
     }},
    {key::Enter, [](Context& ctx, const InputEvent&) { return pick(ctx, false); }},
    {key::Esc, [](Context& ctx, const InputEvent&) { return returnWith(ctx, 0); }},
    {key::Space, [](Context& ctx, const InputEvent&) { return toggleStrip(ctx); }},
    {key::Right, step<18, 0>},
    {key::Left, step<-18, 0>},
    {key::Up, step<0, -10>},
    {key::Down, step<0, 10>},
    {key::FineRight, step<1, 0>},
    {key::FineLeft, step<-1, 0>},
    {key::FineUp, step<0, -1>},
    {key::FineDown, step<0, 1>},
    {key::AltRight,
     [](Context& ctx, const InputEvent&) {
         stepCursor(ctx, ctx.system.altDeltaX, 0);
         return PassResult::NextPass;
     }},
    {key::AltLeft,
     [](Context& ctx, const InputEvent&) {
         // The unsigned delta is promoted to int before the minus, so 72 gives -72 and does not
         // wrap.
         stepCursor(ctx, -ctx.system.altDeltaX, 0);
         return PassResult::NextPass;
     }},
    {key::AltUp,
     [](Context& ctx, const InputEvent&) {
         stepCursor(ctx, 0, -ctx.system.altDeltaY);
         return PassResult::NextPass;
     }},
    {key::AltDown,
     [](Context& ctx, const InputEvent&) {
         stepCursor(ctx, 0, ctx.system.altDeltaY);
         return PassResult::NextPass;
     }},
    {key::Home, [](Context& ctx, const InputEvent&) { return selectWholeArea(ctx); }},
    {key::F1,
     [](Context& ctx, const InputEvent&) {
         swapUndo(ctx);
         return PassResult::NextPass;
     }},
    {key::AngleUp, [](Context& ctx, const InputEvent&) { return turnTarget(ctx, 3); }},
    {key::AngleDown, [](Context& ctx, const InputEvent&) { return turnTarget(ctx, -3); }},
    {key::MousePacket, mouseEvent},
    // Between commands the main loop takes the step; a command never sees one.
    {key::HistoryStep,
     [](Context& ctx, const InputEvent&) {
         if (ctx.input.activeCommand != CommandIndex::None) return PassResult::NextPass;
         return returnWith(ctx, 0);
     }},
}};

// Moves one coordinate by a step clamped to [0, limit]; gives the step made.
int clampedStep(int16_t& coordinate, int step, int limit) {
    // Added up as int and clamped before narrowing: at 710 with limit 719, a step of 18 wants 728,
    // reaches 719 and returns 9.
    const int wanted = coordinate + step;
    const int reached = std::clamp(wanted, 0, limit);
    const int made = reached - coordinate;
    coordinate = static_cast<int16_t>(reached);
    return made;
}

} // namespace

void stepCursor(Context& ctx, int dx, int dy) {
    InteractionState& in = ctx.input;
    const int madeX = clampedStep(in.cursor.x, dx, 719);
    const int madeY = clampedStep(in.cursor.y, dy, 299);
    if (in.anchorMode == AnchorModeKind::AnchorFixed) return;
    // This runs under AnchorNone as well. Using the made step keeps the distance at the canvas
    // edge: a cursor going from 710 to 719 takes an anchor at 600 to 609, still 110 apart.
    in.anchor.x = static_cast<int16_t>(in.anchor.x + madeX);
    in.anchor.y = static_cast<int16_t>(in.anchor.y + madeY);
}

void pointInput(Context& ctx) {
    InteractionState& in = ctx.input;
    for (;;) {
        checkCursorOnScreen(in.cursor);
        // Cleared before updateMenuRow, which fills it in again over the icon bar; otherwise Enter
        // in the drawing zone could act on an index from an earlier pass.
        in.chosenIndex = CommandIndex::None;
        in.zone = zoneOf(ctx);
        updateMenuRow(ctx);
        const InputEvent event = waitShowingCursor(ctx);

        uint16_t code = event.code;
        // Letters are folded to capitals to match command keys such as 'Q': 0x71 becomes 0x51.
        if (code >= 'a' && code <= 'z') code = static_cast<uint16_t>(code - 0x20);
        PassResult result = PassResult::NextPass;
        auto action = std::find_if(KeyTable.begin(), KeyTable.end(),
                                   [code](const KeyAction& a) { return a.code == code; });
        // Command keys are tried only when the table has no entry for the code, so a table key
        // takes precedence.
        if (action != KeyTable.end()) {
            result = action->act(ctx, event);
        } else if (const CommandIndex index = indexOfKey(ctx.commands, code); index != CommandIndex::None) {
            // Overwrites what the icon under the cursor may have left, so the typed key decides.
            in.chosenIndex = index;
            result = pick(ctx, true);
        }
        if (result == PassResult::Return) {
            checkCursorOnScreen(in.cursor);
            return;
        }
    }
}

// Keys are returned unchanged, without folding letters. Packets that carry no counting press, such
// as plain movement, are dropped and the wait goes on; the cursor is not moved.
uint16_t waitKeyOrButton(Context& ctx) {
    MouseState& mouse = ctx.mouse;
    for (;;) {
        const KeyOrPacket got = nextKeyOrPacket(ctx);
        if (got.key) return *got.key;
        const uint8_t status = got.packet.status;
        if (pressCounts(mouse.escLatch, leftDown(status))) return key::Esc;
        if (pressCounts(mouse.enterLatch, middleDown(status))) return key::Enter;
        if (rightDown(status)) return key::Insert;
    }
}

} // namespace miravelt
