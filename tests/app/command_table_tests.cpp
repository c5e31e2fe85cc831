#include "app/command_table.h"

#include <gtest/gtest.h>

#include <set>

namespace miravelt {
namespace {

// Each row is the command of its place in the strip, chosen by a key of its
// own, labelled under its icon, with a handler.
TEST(CommandTable, EachRowIsTheCommandOfItsPlaceWithAKeyLabelAndHandlerOfItsOwn) {
    const CommandTable& commands = programCommands();
    std::set<char> keys;
    for (const CommandKey& k : StripKeys) keys.insert(k.key);
    int lastColumn = 0;
    for (std::size_t place = 0; place < commands.size(); ++place) {
        const CommandRecord& c = *commands[place];
        SCOPED_TRACE(std::string(c.label.text));
        EXPECT_EQ(commandNumber(c.index), static_cast<int>(place));
        EXPECT_TRUE(keys.insert(c.key).second) << "the key " << c.key << " chooses something else too";
        EXPECT_EQ(c.label.text.front(), c.key) << "the label starts with the key";
        // Under its icon, columns 160 + 40 place to 199 + 40 place of the 720 (9 a text column).
        EXPECT_GT(c.labelColumn, lastColumn) << "labels in the strip's order";
        lastColumn = c.labelColumn;
        EXPECT_GE(c.labelColumn * 9 + 8, 200 + 40 * static_cast<int>(place));
        EXPECT_LT(c.labelColumn * 9, 240 + 40 * static_cast<int>(place));
        EXPECT_LE(c.labelColumn + static_cast<int>(c.label.text.size()), 80);
        EXPECT_NE(c.handler, nullptr);
    }
}

TEST(CommandTable, AKeyChoosesAColourIconsOrItsCommand) {
    const CommandTable& commands = programCommands();
    EXPECT_EQ(indexOfKey(commands, '0'), CommandIndex::Color0);
    EXPECT_EQ(indexOfKey(commands, '7'), CommandIndex::Color7);
    EXPECT_EQ(indexOfKey(commands, 'I'), CommandIndex::Icons);
    EXPECT_EQ(indexOfKey(commands, 'S'), CommandIndex::System);
    EXPECT_EQ(indexOfKey(commands, 'L'), CommandIndex::Lines);
    EXPECT_EQ(indexOfKey(commands, 'Q'), CommandIndex::Quit);
    EXPECT_EQ(indexOfKey(commands, 'X'), CommandIndex::None);
    EXPECT_EQ(indexOfKey(commands, '8'), CommandIndex::None);
    EXPECT_EQ(indexOfKey(commands, 'l'), CommandIndex::None) << "point input compares capitals";
}

} // namespace
} // namespace miravelt
