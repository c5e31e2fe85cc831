#include "draw/paint_command.h"

#include "core/block_bounds.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/paint_box.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "draw/fill_area.h"
#include "draw/paint_menus.h"
#include "draw/paint_pattern.h"
#include "draw/paint_spray.h"

#include <array>
#include <optional>

namespace miravelt {

namespace {

using namespace paint_menus;

void setPointInput(Context& ctx, std::string_view prompt, PointCallback callback, bool blockOutline) {
    ctx.input.pointPrompt = prompt;
    ctx.input.pointCallback = callback;
    ctx.input.blockOutlineMode = blockOutline;
}

// The block of Spray and Pattern starts 32 x 20 with the cursor at its top right.
void placePaintFirstAnchor(Context& ctx) {
    ctx.input.anchor = {static_cast<int16_t>(ctx.input.cursor.x - (PatternMaxWidth - 1)),
                        static_cast<int16_t>(ctx.input.cursor.y + (PatternMaxHeight - 1))};
}

void leaveBlockMode(Context& ctx) {
    ctx.input.anchorMode = AnchorModeKind::AnchorNone;
    ctx.input.blockOutlineMode = false;
}

// Fills at each point until Esc. Neither fill re-arms the Enter latch: each
// fill takes a fresh press of the mouse button.
ItemEnd fillAtPoints(Context& ctx, FillMode mode) {
    for (;;) {
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            ctx.paint.fillMode = mode;
            {
                GridAside grid(ctx);
                fillArea(ctx);
            }
            break;
        }
    }
}

ItemEnd replacementItem(Context& ctx) {
    setPointInput(ctx, ReplacementPrompt, nullptr, false);
    ctx.input.anchorMode = AnchorModeKind::AnchorNone;
    return fillAtPoints(ctx, FillMode::Replacement);
}

ItemEnd borderItem(Context& ctx) {
    ctx.menu.currentItem = 1;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t color = showAndChoose(ctx, BorderMenu);
        if (color == 0) {
            ctx.menu.currentItem = BorderItem;
            return std::nullopt;
        }
        ctx.paint.borderColor = static_cast<uint8_t>(color - 1);
        setPointInput(ctx, BorderPrompt, nullptr, false);
        ctx.input.anchorMode = AnchorModeKind::AnchorNone;
        // Esc comes back to the Border menu on the colour chosen last.
        if (ItemEnd leave = fillAtPoints(ctx, FillMode::Border)) return leave;
    }
}

ItemEnd sprayItem(Context& ctx) {
    setPointInput(ctx, SprayPrompt, limitPaintBlock, true);
    placePaintFirstAnchor(ctx);
    for (;;) {
        ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            leaveBlockMode(ctx);
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        {
            GridAside grid(ctx);
            normaliseBlock(ctx);
            sprayBlock(ctx);
        }
        rearmEnterLatch(ctx);
    }
}

ItemEnd mixItem(Context& ctx) {
    ctx.menu.currentItem = 1;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t first = showAndChoose(ctx, MixMenus[0]);
        if (first == 0) {
            ctx.menu.currentItem = MixItem;
            return std::nullopt;
        }
        // The second line starts on the colour just chosen; Esc there goes
        // back to the first line on that colour, changing nothing.
        const uint16_t second = showAndChoose(ctx, MixMenus[1]);
        if (second == 0) {
            ctx.menu.currentItem = first;
            continue;
        }
        completeMix(ctx, static_cast<uint8_t>(first - 1), static_cast<uint8_t>(second - 1));
        ctx.menu.currentItem = MixItem;
        return std::nullopt;
    }
}

ItemEnd patternItem(Context& ctx) {
    // The captured pattern is current again at once, even if the user leaves.
    restorePatternBackup(ctx);
    placePaintFirstAnchor(ctx);
    setPointInput(ctx, PatternPrompt, limitPaintBlock, true);
    for (;;) {
        ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
        ctx.input.blockOutlineMode = true;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            leaveBlockMode(ctx);
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            normaliseBlock(ctx);
            if (!ctx.blockRect.blockInBounds) {
                checkBlockBounds(ctx);
                break;
            }
            {
                GridAside grid(ctx);
                leaveBlockMode(ctx);
                capturePattern(ctx);
            }
            drawPaintBox(ctx);
            return std::nullopt;
        }
    }
}

// Paint menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 5> PaintItemHandlers = {replacementItem, borderItem, sprayItem, mixItem,
                                                          patternItem};

} // namespace

Next paintCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::Paint, PaintMenu, PaintItemHandlers});
}

// The Paint command in the strip. Its icon, a brush laying down a stroke, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord PaintCommandRecord = {
    CommandIndex::Paint, 'P', 40, commandLabel("Paint"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0110222001111111111111111111111111111110",
     "0110222220111111111111111111111111111110",
     "0111002222001111111111111111111111111110",
     "0111110222220011111111111111111111111110",
     "0111111002222201111111111111111111111110",
     "0111111110022220011111111111111111111110",
     "0111111111102222200011111111111111111110",
     "0111111111110022277700111111111111111110",
     "0111111111111107777777001111111111111110",
     "0111111111111110777766660011111111111110",
     "0111111111111111077666666601111111111110",
     "0111111111111111106666663301111111111110",
     "0111111111111111110066333330111111111110",
     "0111111111111111111100033330111111111110",
     "0111111133333333333333333301111111111110",
     "0111333333333333333333333311111111111110",
     "0133333333333333311111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    paintCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(PaintCommandRecord.icon) && PaintCommandRecord.key >= 'A' &&
              PaintCommandRecord.key <= 'Z');

} // namespace miravelt
