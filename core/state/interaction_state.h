#pragma once
// What the main loop, point input and the command handlers share.

#include "core/command_index.h"
#include "display/geometry.h"

#include <cstdint>
#include <string_view>

namespace miravelt {

struct Context;

enum class AnchorModeKind : uint8_t { AnchorFollows = 0, AnchorNone = 1, AnchorFixed = 0xFF };
// Which angle Page Up and Page Down turn.
enum class AngleKeyTargetKind : uint8_t { None = 0, TiltAngle = 1, TextAngle = 2 };
enum class CursorZone : uint8_t { DrawingZone, IconZone, TextZone };

// The hook a command gives point input; called twice a pass (draw, then remove).
using PointCallback = void (*)(Context&);

struct InteractionState {
    Point cursor{360, 150};
    Point anchor{0, 0};
    CommandIndex activeCommand = CommandIndex::None;
    CommandIndex chosenIndex = CommandIndex::None;
    uint16_t enterFlag = 0;
    AnchorModeKind anchorMode = AnchorModeKind::AnchorNone;
    bool blockOutlineMode = false;
    bool widthInUse = false;
    AngleKeyTargetKind angleKeyTarget = AngleKeyTargetKind::None;
    std::string_view pointPrompt = "No active command";
    PointCallback pointCallback = nullptr;
    uint8_t currentColor = 1;
    bool stripToggleEnabled = true;
    CursorZone zone = CursorZone::DrawingZone;
};

} // namespace miravelt
