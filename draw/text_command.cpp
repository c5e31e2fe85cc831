#include "draw/text_command.h"

#include "core/context.h"
#include "core/mark_ledger.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "draw/draw_text.h"
#include "draw/font_file.h"
#include "draw/font_list.h"
#include "draw/text_entry.h"

#include <string_view>

namespace miravelt {

namespace {

enum TextItem : uint16_t { Input = 1, Font, Angle };

constexpr MenuItem TextItems[] = {{7, 'I'}, {14, 'F'}, {20, 'A'}};
constexpr MenuLine TextMenu{"Text:", "  Input  Font  Angle", TextItems};
static_assert(menuLineIsConsistent(TextMenu));

enum ConfirmItem : uint16_t { Confirm = 1, Abort };

constexpr MenuItem ConfirmItems[] = {{7, 'C'}, {16, 'A'}};
constexpr MenuLine ConfirmMenu{"Text:", "  Confirm  Abort", ConfirmItems};
static_assert(menuLineIsConsistent(ConfirmMenu));

constexpr NumberPrompt AnglePrompt{"Text angle: ", 3, 0, 357, 3, true};
constexpr std::string_view PlacingPrompt = "Text: lower left start point";
constexpr std::string_view NoFontMessage = "No font loaded.  Press any key...";
constexpr std::string_view IncompatibleMessage = "Incompatible font file.  Press any key...";

// The box first placed draws the glyphs at one pixel a unit: 16 n across and
// 11 high, the anchor at its upper-right corner.
constexpr int FirstBoxHeight = GlyphCellHeight + 1;

// The question, on the strip: shown for it if it was hidden, and hidden again
// after it, so that the text is drawn into the same rows as its preview.
uint16_t askConfirmOrAbort(Context& ctx) {
    ctx.text.stripShownForConfirm = !stripIsShown(ctx);
    StripShown strip(ctx);
    ctx.menu.currentItem = Confirm;
    return showAndChoose(ctx, ConfirmMenu);
}

// Shows the text by XOR and asks; Confirm draws it for good, Abort takes it
// away again.
bool confirmText(Context& ctx) {
    HeldMark preview(ctx, MarkKind::TextPreview);
    drawText(ctx, LineMode::Preview);
    const uint16_t answer = askConfirmOrAbort(ctx);
    if (answer != Confirm) {
        drawText(ctx, LineMode::Preview);
        return false;
    }
    // Every pixel the preview changed is set again here, so none of it is
    // left; meanwhile the glyphs are drawn into the checkpoint too. The
    // preview's mark goes before the grid comes back.
    GridAside grid(ctx);
    drawText(ctx, LineMode::Final);
    preview.end();
    return true;
}

// Places the typed text's box until it is confirmed or Esc, or another command is chosen.
ItemEnd placeText(Context& ctx) {
    InteractionState& in = ctx.input;
    in.widthInUse = true;
    const int n = static_cast<int>(ctx.text.string.size());
    in.anchor = {static_cast<int16_t>(in.cursor.x + GlyphCellWidth * n),
                 static_cast<int16_t>(in.cursor.y - FirstBoxHeight)};
    for (;;) {
        in.anchorMode = AnchorModeKind::AnchorFollows;
        in.pointCallback = drawTextBox;
        in.pointPrompt = PlacingPrompt;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            in.widthInUse = false;
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        if (confirmText(ctx)) {
            in.widthInUse = false;
            return std::nullopt;
        }
    }
}

ItemEnd input(Context& ctx) {
    if (!ctx.text.fontLoaded) {
        showMessage(ctx, NoFontMessage);
        return std::nullopt;
    }
    auto typed = typeText(ctx);
    if (!typed) return std::nullopt;
    ctx.text.string = std::move(*typed);
    return placeText(ctx);
}

// A font that cannot be opened leaves things as they were, without a word.
ItemEnd font(Context& ctx) {
    const auto name = pickFontFile(ctx);
    if (!name) return std::nullopt;
    DosFiles& files = ctx.machine.files;
    const uint16_t handle = openFontFile(ctx, *name);
    if (handle == 0) return std::nullopt;
    TextState& text = ctx.text;
    if (text.fontBuffer.size() < FontBufferBytes) {
        files.close(handle);
        return std::nullopt;
    }
    const FontRead read =
        readFontFile([&](std::span<uint8_t> into) { return files.read(handle, into); },
                     std::span<uint8_t, FontBufferBytes>(text.fontBuffer.data(), FontBufferBytes));
    files.close(handle);
    text.fontLoaded = read == FontRead::Loaded;
    if (!text.fontLoaded) showMessage(ctx, IncompatibleMessage);
    return std::nullopt;
}

ItemEnd angle(Context& ctx) {
    uint16_t degrees = ctx.text.angle.angle;
    if (readNumber(ctx, AnglePrompt, degrees)) ctx.text.angle = tiltTermsOf(degrees);
    return std::nullopt;
}

// In menu item order.
constexpr ItemHandler TextItemHandlers[] = {input, font, angle};
static_assert(std::size(TextItemHandlers) == std::size(TextItems));

} // namespace

Next textCommand(Context& ctx) {
    // The angle keys turn the text box for the whole run of the command.
    ctx.input.angleKeyTarget = AngleKeyTargetKind::TextAngle;
    return runMenuCommand(ctx, {CommandIndex::Text, TextMenu, TextItemHandlers});
}

// The Text command in the strip. Its icon, a big letter T, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord TextCommandRecord = {
    CommandIndex::Text, 'T', 45, commandLabel("Text"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111777777777777777777777777771111110",
     "0111111777777777777777777777777770111110",
     "0111111777777777777777777777777770111110",
     "0111111777000000077777700000007770111110",
     "0111111777011111177777701111117770111110",
     "0111111100011111177777701111111000111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111111177777701111111111111110",
     "0111111111111177777777777711111111111110",
     "0111111111111110000000000001111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    textCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(TextCommandRecord.icon) && TextCommandRecord.key >= 'A' &&
              TextCommandRecord.key <= 'Z');

} // namespace miravelt
