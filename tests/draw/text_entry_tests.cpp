/*
 * Feeds keys to typeText and checks both what it returns and what the menu row showed. Each case
 * has a fresh rig whose strip is only marked as shown, since the position decides which text row
 * is used: 24 at the bottom, 0 at the top. An empty optional stands for a line given up with Esc
 * or left empty.
 */
#include "draw/text_entry.h"

#include "core/keys.h"
#include "support/paced_host.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::Rig;

// One key code for each character. The braces still choose the range constructor, since iterators
// do not convert to uint16_t.
std::vector<uint16_t> typing(std::string_view text) { return {text.begin(), text.end()}; }

struct EntryCase {
    const char* what;
    std::vector<uint16_t> keys;
    std::optional<std::string> result;
    std::string row; // the menu row when the last key was read
};

TEST(TypeText, KeysOnTheMenuRow) {
    // The cursor mark, which stands right after the last character typed.
    const std::string mark = "\xDC";
    // One more than the limit of 70; the last 'x' must be dropped while Enter still works.
    std::vector<uint16_t> seventyOne = typing(std::string(71, 'x'));
    seventyOne.push_back(key::Enter);
    std::vector<uint16_t> backspaceAtEmpty = {key::Backspace, key::Left};
    const auto ab = typing("ab");
    backspaceAtEmpty.insert(backspaceAtEmpty.end(), ab.begin(), ab.end());
    backspaceAtEmpty.push_back(key::Enter);
    const EntryCase cases[] = {
        {"typed and taken", {'H', 'i', ' ', '!', key::Enter}, "Hi !", "Text: Hi !" + mark},
        {"70 characters and no more", seventyOne, std::string(70, 'x'),
         "Text: " + std::string(70, 'x') + mark},
        {"Backspace and Left take the last character back",
         {'a', 'b', 'c', key::Backspace, key::Left, 'd', key::Enter},
         "ad",
         "Text: ad" + mark},
        {"Backspace at an empty line does nothing", backspaceAtEmpty, "ab", "Text: ab" + mark},
        {"Enter at an empty line gives nothing", {key::Enter}, std::nullopt, "Text: " + mark},
        {"Esc keeps nothing", {'a', key::Esc}, std::nullopt, "Text: a" + mark},
        {"keys without a character are ignored",
         {key::Up, key::Insert, 0x7F, key::F1, 'z', key::Enter},
         "z",
         "Text: z" + mark},
    };
    for (const EntryCase& c : cases) {
        Rig rig;
        rig.ctx.strip.stripPosition = StripPositionKind::BottomShown;
        const std::vector<uint8_t> picture;
        test::PacedHost host(rig.ctx, picture);
        host.keys.assign(c.keys.begin(), c.keys.end());
        rig.machine.attachHost(&host);
        EXPECT_EQ(typeText(rig.ctx), c.result) << c.what;
        std::string row = c.row;
        // The whole row is compared, so a character left behind by Backspace would be noticed.
        row.resize(80, ' ');
        EXPECT_EQ(rig.menuRowText(24), row) << c.what;
        EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + 3), 0x0F) << c.what;
    }
}

TEST(TypeText, TheMouseButtonsGiveEscAndEnter) {
    Rig rig;
    rig.ctx.strip.stripPosition = StripPositionKind::TopShown;
    rig.installMouseOnPort1();
    rig.keys({'o', 'k'});
    // The middle button acts as Enter: the text is returned, where Esc would give nothing.
    rig.mouse({0x85, 0, 0, 0, 0}); // middle button down
    EXPECT_EQ(typeText(rig.ctx), "ok");
    EXPECT_EQ(rig.menuRowText(0).substr(0, 9), "Text: ok\xDC");
}

} // namespace
} // namespace miravelt
