/*
 * Draws one-line menus, number prompts and messages on the menu row, and turns keys and mouse
 * packets into choices. showMenuLine stores the item columns and the row's first cell in ctx.menu;
 * chooseMenuItem repaints words from them, so the menu must be shown first. The chosen item comes
 * back through ctx.menu.currentItem. Menu input counts a button press once through the latches in
 * ctx.mouse, while number input takes a button as long as it is down.
 */
#include "core/menu_line.h"

#include "core/context.h"
#include "core/keys.h"
#include "core/mouse.h"
#include "core/point_input.h"
#include "core/text_record.h"
#include "display/strip_geometry.h"

namespace miravelt {

void showMenuLine(Context& ctx, const MenuLine& menu) {
    MenuState& m = ctx.menu;
    m.itemCount = static_cast<uint16_t>(std::min<std::size_t>(menu.itemTable.size(), MaxMenuItems));
    for (std::size_t i = 0; i < m.itemCount; ++i) m.itemColumns[i] = menu.itemTable[i].column;
    m.menuRowCell = menuRowCell(ctx.strip.stripPosition);
    writeText(ctx, m.menuRowCell, attr::Normal, menu.title);
    writeText(ctx, m.menuRowCell + static_cast<int>(menu.title.size()), attr::MenuItem, menu.items);
    const int used = static_cast<int>(menu.title.size() + menu.items.size());
    ctx.display.fillRun(m.menuRowCell + used, TextColumns - used, ' ');
}

namespace {

// Stores the item's characters again under a new attribute, up to the first blank.
void paintItem(Context& ctx, uint16_t item, uint8_t attribute) {
    // The item number is an index plus one, so 0 must not reach the table below.
    if (item < 1 || item > ctx.menu.itemCount) return;
    ctx.display.setAttributeLatch(attribute);
    for (int column = ctx.menu.itemColumns[item - 1]; column < TextColumns; ++column) {
        const int cell = ctx.menu.menuRowCell + column;
        const uint8_t ch = ctx.display.readChar(cell);
        if (ch == ' ') break;
        ctx.display.storeChar(cell, ch);
    }
}

// The item tables hold capitals, so 'q' (71h) becomes 'Q' (51h); digits and codes with a key
// number in the high byte pass unchanged.
uint16_t capital(uint16_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<uint16_t>(code - 0x20) : code;
}

} // namespace

void chooseMenuItem(Context& ctx, std::span<const MenuItem> items) {
    MenuState& m = ctx.menu;
    m.mouseAccumulator = 0;
    // An earlier Esc leaves 0 here, and another menu's item may lie past this one's end; both
    // start on the first item.
    if (m.currentItem < 1 || m.currentItem > m.itemCount) m.currentItem = 1;
    for (;;) {
        paintItem(ctx, m.currentItem, attr::Highlight);
        const uint16_t code = readMenuInput(ctx);
        // The highlight goes before the code is acted on, while currentItem still names the
        // painted word, so no way out leaves it lit.
        paintItem(ctx, m.currentItem, attr::MenuItem);
        switch (code) {
        case key::Right:
            // One step uses up the whole sum: a packet of 45 counts moves one item, and the other
            // 25 are dropped.
            m.mouseAccumulator = 0;
            if (m.currentItem < m.itemCount) ++m.currentItem;
            continue;
        case key::Left:
            m.mouseAccumulator = 0;
            if (m.currentItem > 1) --m.currentItem;
            continue;
        case key::Enter:
            return;
        case key::Esc:
            m.currentItem = 0;
            return;
        default:
            break;
        }
        const uint16_t wanted = capital(code);
        for (std::size_t i = 0; i < items.size() && i < m.itemCount; ++i) {
            if (items[i].key == wanted) {
                m.currentItem = static_cast<uint16_t>(i + 1);
                return;
            }
        }
    }
}

uint16_t showAndChoose(Context& ctx, const MenuLine& menu) {
    showMenuLine(ctx, menu);
    chooseMenuItem(ctx, menu.itemTable);
    return ctx.menu.currentItem;
}

// Gives 0 for a packet that presses nothing and moves too little. The sum lasts between calls, so
// three packets of 8 counts give 0, 0, then Right at 24; a key clears it.
uint16_t readMenuInput(Context& ctx) {
    for (;;) {
        const KeyOrPacket got = nextKeyOrPacket(ctx);
        if (got.key) {
            ctx.menu.mouseAccumulator = 0;
            return *got.key;
        }
        const PacketMotion& packet = got.packet;
        MouseState& mouse = ctx.mouse;
        if (pressCounts(mouse.escLatch, leftDown(packet.status))) {
            // This packet's middle button is not looked at, so its latch is set for the next
            // packet to count.
            mouse.enterLatch = true;
            return key::Esc;
        }
        if (pressCounts(mouse.enterLatch, middleDown(packet.status))) return key::Enter;
        const int sum = ctx.menu.mouseAccumulator + packet.horizontal;
        ctx.menu.mouseAccumulator = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        if (ctx.menu.mouseAccumulator <= -20) return key::Left;
        if (ctx.menu.mouseAccumulator >= 20) return key::Right;
        return 0;
    }
}

uint16_t readNumberInput(Context& ctx) {
    for (;;) {
        const KeyOrPacket got = nextKeyOrPacket(ctx);
        if (got.key) return *got.key;
        const PacketMotion& packet = got.packet;
        // Vertical motion wins over a button held in the same packet.
        if (packet.vertical > 0) return key::Up;
        if (packet.vertical < 0) return key::Down;
        if (leftDown(packet.status)) return key::Esc;
        if (middleDown(packet.status)) return key::Enter;
        return 0;
    }
}

namespace {
// Fills from the right with leading zeros, 7 in three digits giving "007"; text has room for no
// more than three.
void writeNumber(Context& ctx, int cell, int digits, int value) {
    char text[3];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    writeText(ctx, cell, attr::Normal, std::string_view(text, static_cast<std::size_t>(digits)));
}
} // namespace

bool readNumber(Context& ctx, const NumberPrompt& p, uint16_t& value) {
    const int row = menuRowCell(ctx.strip.stripPosition);
    const int promptLength = static_cast<int>(p.prompt.size());
    writeText(ctx, row, attr::Prompt, p.prompt);
    ctx.display.fillRun(row + promptLength, TextColumns - promptLength, ' ');
    // Starting within the limits lets the equality tests below find them.
    int v = std::clamp<int>(value, p.minimum, p.maximum);
    for (;;) {
        writeNumber(ctx, row + promptLength, p.digits, v);
        switch (readNumberInput(ctx)) {
        case key::Esc:
            // The button may still be down; with its latch cleared, the next menu ignores it until
            // a packet shows it up.
            ctx.mouse.escLatch = false;
            return false;
        case key::Up:
            if (v == p.maximum) {
                if (p.wraps) v = p.minimum;
            } else {
                // A step stops at the limit before any wrap: with step 5 and maximum 99, 97 goes
                // to 99, and only the next Up wraps.
                v = std::min(v + p.step, p.maximum);
            }
            break;
        case key::Down:
            if (v == p.minimum) {
                if (p.wraps) v = p.maximum;
            } else {
                v = std::max(v - p.step, p.minimum);
            }
            break;
        case key::Enter:
            ctx.mouse.enterLatch = false;
            value = static_cast<uint16_t>(v);
            return true;
        default:
            break;
        }
    }
}

void showMessage(Context& ctx, std::string_view text) {
    const int row = menuRowCell(ctx.strip.stripPosition);
    const std::string_view shown = text.substr(0, TextColumns);
    writeText(ctx, row, attr::Message, shown);
    ctx.display.fillRun(row + static_cast<int>(shown.size()), TextColumns - static_cast<int>(shown.size()),
                        ' ');
    // The whole text is tested, so the wait happens even when the row cut its ending off.
    if (text.ends_with("Press any key...")) waitKeyOrButton(ctx);
}

} // namespace miravelt
