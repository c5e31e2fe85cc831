/*
 * Checks how the font list is put together: the directory's names come first in the order given,
 * the shipped names not already present follow in sorted order, and the list ends at 100 names.
 */
#include "draw/font_list.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using Names = std::vector<std::string>;

Names numbered(const std::string& stem, int count) {
    Names names;
    for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(100 + i));
    return names;
}

TEST(FontListNames, DirectoryFirstThenTheShippedFontsNotShadowed) {
    struct Case {
        const char* what;
        Names directory, shipped, list;
    };
    Names ninetyNine = numbered("U", 99);
    Names ninetyNineAndA = ninetyNine;
    // With one place left after 99 names, A is taken although B comes first in the shipped list,
    // so the sorting has to happen before the cut.
    ninetyNineAndA.push_back("A");
    const Case cases[] = {
        {"a user font shadows the shipped one of its name",
         {"MINE", "ROMANS"},
         {"SCRIPT", "ROMANS", "GOTHIC"},
         {"MINE", "ROMANS", "GOTHIC", "SCRIPT"}},
        {"no fonts here: the shipped ones alone, in name order",
         {},
         {"SCRIPT", "GOTHIC"},
         {"GOTHIC", "SCRIPT"}},
        {"no shipped fonts (an empty data folder): the directory's alone", {"B", "A"}, {}, {"B", "A"}},
        {"no fonts at all", {}, {}, {}},
        {"at most 100 in all", ninetyNine, {"B", "A"}, ninetyNineAndA},
        {"100 here leave no room", numbered("U", 150), {"A"}, numbered("U", 100)},
    };
    for (const Case& c : cases) EXPECT_EQ(fontListNames(c.directory, c.shipped), c.list) << c.what;
}

} // namespace
} // namespace miravelt
