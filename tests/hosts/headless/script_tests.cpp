/*
 * Feeds script texts to parseScript and checks both outcomes: a list of typed items in script
 * order, or an error with its line and no items. Neighbouring presses of one key fold into one
 * counted item, so tests check counts as well as codes. Large generated texts reach and pass the
 * limit on a whole script.
 */
#include "hosts/headless/script.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// Unfolds each run into count copies of its code, so expected lists show single presses however
// the parser grouped them. Items of other kinds are skipped.
std::vector<uint16_t> keyCodes(const ParsedScript& s) {
    std::vector<uint16_t> codes;
    for (const auto& item : s.items)
        if (const auto* k = std::get_if<ScriptKey>(&item)) codes.insert(codes.end(), k->count, k->code);
    return codes;
}

TEST(Script, KeysNamesCodesAndRepeats) {
    const ParsedScript s = parseScript("# a comment\n\nkey Enter 4D00 Right*3 esc*1\n");
    ASSERT_TRUE(s.error) << "key names are case-sensitive";
    // The hex word 4d00 and the name Right give the same code, hence four 0x4D00 in a row: one
    // plus three. The carriage return must not become part of the name AngleDown, and type yields
    // a key for each character, spaces included.
    const ParsedScript ok = parseScript("# a comment\n\nkey Enter 4d00 Right*3 AngleDown\r\ntype Hi there\n");
    ASSERT_FALSE(ok.error);
    EXPECT_EQ(keyCodes(ok), (std::vector<uint16_t>{0x0D, 0x4D00, 0x4D00, 0x4D00, 0x4D00, 0x7600, 'H', 'i',
                                                   ' ', 't', 'h', 'e', 'r', 'e'}));
}

TEST(Script, PressesOfOneKeyInARowAreOneRun) {
    // The first two lines join across the newline: 1 + 3 + 100,000 = 100,004, more than a single
    // repeat may ask for. The typeahead between them keeps the last Esc from joining that run.
    const ParsedScript s = parseScript("key Esc Esc*3\nkey Esc*100000\ntypeahead Esc Esc\nkey Esc\n");
    ASSERT_FALSE(s.error);
    ASSERT_EQ(s.items.size(), 3u);
    EXPECT_EQ(std::get<ScriptKey>(s.items[0]).count, 100'004u);
    EXPECT_EQ(std::get<ScriptTypeahead>(s.items[1]).count, 2u);
    EXPECT_EQ(std::get<ScriptKey>(s.items[2]).count, 1u);
}

TEST(Script, MouseTypeaheadDumpScreenshotKillPollsAndSerial) {
    // Mouse bytes are hex, in one or two digits, while the counts of polls and serial are decimal.
    // A dump path runs to the end of its line, spaces included.
    const ParsedScript s =
        parseScript("mouse 87 0 ff 01 00 85 00 00 00 00\ntypeahead Esc\ndump /tmp/a b.mem\n"
                    "screenshot x.png\nkill\npolls 10\nserial 4 10\n");
    ASSERT_FALSE(s.error);
    ASSERT_EQ(s.items.size(), 7u);
    EXPECT_EQ(std::get<ScriptMouse>(s.items[0]).bytes.size(), 10u);
    EXPECT_EQ(std::get<ScriptMouse>(s.items[0]).bytes[2], 0xFF);
    EXPECT_EQ(std::get<ScriptTypeahead>(s.items[1]).code, 0x1B);
    EXPECT_EQ(std::get<ScriptDump>(s.items[2]).path, "/tmp/a b.mem");
    EXPECT_EQ(std::get<ScriptScreenshot>(s.items[3]).path, "x.png");
    EXPECT_TRUE(std::holds_alternative<ScriptKill>(s.items[4]));
    EXPECT_EQ(std::get<ScriptPolls>(s.items[5]).count, 10);
    EXPECT_EQ(std::get<ScriptSerial>(s.items[6]).port, 4);
    EXPECT_EQ(std::get<ScriptSerial>(s.items[6]).count, 10);
}

std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += line;
    return text;
}

// A missing number means one step. The 101 lines at the end ask for 10,100,000 steps, over the
// limit of 10,000,000, though each line alone is valid.
TEST(Script, HistoryStepsAreCountedAsRunsOfSteps) {
    const ParsedScript s = parseScript("history back\nhistory forward 3\nhistory back 100000\n");
    ASSERT_FALSE(s.error) << s.error->message;
    ASSERT_EQ(s.items.size(), 3u);
    const auto& first = std::get<ScriptHistory>(s.items[0]);
    EXPECT_EQ(first.step, HistoryStep::Back);
    EXPECT_EQ(first.count, 1u);
    const auto& second = std::get<ScriptHistory>(s.items[1]);
    EXPECT_EQ(second.step, HistoryStep::Forward);
    EXPECT_EQ(second.count, 3u);
    EXPECT_EQ(std::get<ScriptHistory>(s.items[2]).count, 100'000u);
    // Each step is an event of the script's limit.
    EXPECT_TRUE(parseScript(repeated("history back 100000\n", 101)).error);
}

TEST(Script, ErrorsNameTheirLine) {
    // Held as std::string because some texts are built at run time and one has a NUL inside; its
    // length, 19, is given so that the text does not stop there.
    const std::pair<std::string, int> cases[] = {
        {"key Enter\nkey Nope\n", 2},
        {"\n\nfrobnicate 1\n", 3},
        {"key Right*0\n", 1},
        {"key Right*x\n", 1},
        {"key Right*100001\n", 1},
        {"key 12345\n", 1},
        {"mouse 100\n", 1},
        {"mouse\n", 1},
        {"key\n", 1},
        {"dump\n", 1},
        {"kill now\n", 1},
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
        {"history\n", 1},
        {"history up\n", 1},
        {"history Back\n", 1},
        {"history back 0\n", 1},
        {"history back 100001\n", 1},
        {"history forward 2 2\n", 1},
        {"history back x\n", 1},
        {"key Right*99999999999999999999\n", 1},
        {"dump " + std::string(4096, 'p') + "\n", 1},
        {std::string("screenshot a\0b.png\n", 19), 1},
        // 100 lines of 100,000 presses are the most a script may hold.
        {repeated("key Esc*100000\n", 101), 101},
        {repeated("key Esc Enter ", 125'001) + "\n", 1},
    };
    for (const auto& [text, line] : cases) {
        const ParsedScript s = parseScript(text);
        ASSERT_TRUE(s.error) << text.substr(0, 40);
        EXPECT_EQ(s.error->line, line) << text.substr(0, 40);
        EXPECT_TRUE(s.items.empty());
    }
    // The limit is inclusive: 100 × 100,000 is exactly 10,000,000.
    EXPECT_FALSE(parseScript(repeated("key Esc*100000\n", 100)).error);
}

TEST(Script, MessagesQuoteLittleOfAHugeOrStrangeWord) {
    const ParsedScript huge = parseScript("key " + std::string(10'000'000, 'x') + "\n");
    ASSERT_TRUE(huge.error);
    EXPECT_EQ(huge.error->message, "unknown key \"" + std::string(80, 'x') + "\"...");

    // Quotes and backslashes gain a backslash; the control characters, DEL and bytes above 0x7F
    // become \x and two hex digits, so an escape sequence in a script cannot act on the terminal
    // showing the message.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain", "\"plain\""},
        {"tab\there", "\"tab\\x09here\""},
        {std::string_view("nul\0!", 5), "\"nul\\x00!\""},
        {"\x1b[2J\x7f\xc3\xa9", "\"\\x1b[2J\\x7f\\xc3\\xa9\""},
        {"a \"quoted\" \\ word", "\"a \\\"quoted\\\" \\\\ word\""},
    };
    for (auto [text, quoted] : cases) EXPECT_EQ(quotedExcerpt(text), quoted);
}

} // namespace
} // namespace miravelt
