/*
 * Parses short scripts and compares the result with the expected items, taken in order from a list
 * of variants, or with the line of the expected error. std::get throws when an item has another
 * type than the test names, so reading a field also checks the kind of item at that place.
 */
#include "hosts/headless/script.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// Takes one code from each ScriptKey item, in order, and passes over the other kinds.
std::vector<uint16_t> keyCodes(const ParsedScript& s) {
    std::vector<uint16_t> codes;
    for (const auto& item : s.items)
        if (const auto* k = std::get_if<ScriptKey>(&item)) codes.push_back(k->code);
    return codes;
}

TEST(Script, KeysNamesCodesAndRepeats) {
    const ParsedScript s = parseScript("# a comment\n\nkey Enter 4D00 Right*3 esc*1\n");
    ASSERT_TRUE(s.error) << "key names are case-sensitive";
    const ParsedScript ok = parseScript("# a comment\n\nkey Enter 4d00 Right*3 AngleDown\r\ntype Hi there\n");
    ASSERT_FALSE(ok.error);
    EXPECT_EQ(keyCodes(ok), (std::vector<uint16_t>{0x0D, 0x4D00, 0x4D00, 0x4D00, 0x4D00, 0x7600, 'H', 'i',
                                                   ' ', 't', 'h', 'e', 'r', 'e'}));
}

TEST(Script, MouseTypeaheadDumpAndScreenshot) {
    const ParsedScript s =
        parseScript("mouse 87 0 ff 01 00 85 00 00 00 00\ntypeahead Esc\ndump /tmp/a b.mem\n"
                    "screenshot x.png\npolls 10\nserial 4 10\n");
    ASSERT_FALSE(s.error);
    ASSERT_EQ(s.items.size(), 6u);
    EXPECT_EQ(std::get<ScriptMouse>(s.items[0]).bytes.size(), 10u);
    EXPECT_EQ(std::get<ScriptMouse>(s.items[0]).bytes[2], 0xFF);
    EXPECT_EQ(std::get<ScriptTypeahead>(s.items[1]).code, 0x1B);
    EXPECT_EQ(std::get<ScriptDump>(s.items[2]).path, "/tmp/a b.mem");
    EXPECT_EQ(std::get<ScriptScreenshot>(s.items[3]).path, "x.png");
    EXPECT_EQ(std::get<ScriptPolls>(s.items[4]).count, 10);
    EXPECT_EQ(std::get<ScriptSerial>(s.items[5]).port, 4);
    EXPECT_EQ(std::get<ScriptSerial>(s.items[5]).count, 10);
}

TEST(Script, ErrorsNameTheirLine) {
    // Views are enough here: the texts are literals without an embedded NUL, and they outlive the
    // table. Several rows sit just outside a range, such as serial ports 0 and 5, and the last
    // repeat is too large even for 64 bits.
    const std::pair<std::string_view, int> cases[] = {
        {"key Enter\nkey Nope\n", 2},
        {"\n\nfrobnicate 1\n", 3},
        {"key Right*0\n", 1},
        {"key Right*x\n", 1},
        {"key 12345\n", 1},
        {"mouse 100\n", 1},
        {"mouse\n", 1},
        {"key\n", 1},
        {"dump\n", 1},
        {"polls\n", 1},
        {"polls 0\n", 1},
        {"polls 3 4\n", 1},
        {"polls x\n", 1},
        {"serial 2\n", 1},
        {"serial 0 5\n", 1},
        {"serial 5 5\n", 1},
        {"serial 2 0\n", 1},
        {"serial 2 1025\n", 1},
        {"serial 2 5 5\n", 1},
        {"key Right*99999999999999999999\n", 1},
    };
    for (auto [text, line] : cases) {
        const ParsedScript s = parseScript(text);
        ASSERT_TRUE(s.error) << text;
        EXPECT_EQ(s.error->line, line) << text;
        EXPECT_TRUE(s.items.empty());
    }
}

} // namespace
} // namespace miravelt
