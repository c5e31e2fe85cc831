/*
 * Checks how host file names become DOS names, how DOS patterns select them and how DOS paths lead
 * to a folder. Each test walks a table of cases and names the failing input in its message. In the
 * last test the result of parseDosPath goes on to resolveDosParts, together with a current folder.
 */
#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(DosNames, OnlyEightThreeNamesExistAndTheyAreCapitalised) {
    struct Case {
        const char* host;
        const char* dos; // nullptr: not a DOS name
    };
    // Eight and three characters are the longest that pass; one more in either part yields no
    // name, and so does an empty part beside a dot.
    const Case cases[] = {
        {"picture.pic", "PICTURE.PIC"},
        {"A", "A"},
        {"12345678.123", "12345678.123"},
        {"{~}!#$%&.'()", "{~}!#$%&.'()"},
        {"-@^_`.X", "-@^_`.X"},
        {"MiXeD.pAt", "MIXED.PAT"},
        {"123456789.PIC", nullptr},
        {"A.PICT", nullptr},
        {".PIC", nullptr},
        {"A.", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"", nullptr},
        {"A.B.C", nullptr},
        {"with space.pic", nullptr},
        {"plus+.pic", nullptr},
        {"caf\xc3\xa9.pic", nullptr},
        {"a*.pic", nullptr},
        {".hidden", nullptr},
        {"back\\slash", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = dosNameOf(c.host);
        if (c.dos)
            EXPECT_EQ(got, std::optional<std::string>(c.dos)) << c.host;
        else
            EXPECT_FALSE(got) << c.host;
    }
}

TEST(DosNames, PatternsCompareEightAndThreeCharacterFields) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"PICTURE.PIC", "*.PIC", true},
        {"PICTURE.PIC", "*.pic", true},
        {"PICTURE.PAT", "*.PIC", false},
        {"A", "*.PIC", false},
        {"A.PIC", "*.*", true},
        {"A", "*.*", true},
        {"A", "*", true},
        {"A.PIC", "*", false},
        {"AB.PIC", "?.PIC", false},
        {"A.PIC", "?.PIC", true},
        {"A.PIC", "??.PIC", true},
        {"ABC.FON", "A*.FON", true},
        {"BAC.FON", "A*.FON", false},
        {"A.PI", "*.PI?", true},
        {"A.PIC", "*.P", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesDosPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(DosNames, PathsAndWhereTheyLead) {
    // Two folders deep, so two ".." reach the root, an empty list, and a third leads nowhere.
    const std::vector<std::string> current = {"PICS", "OLD"};
    struct Case {
        const char* path;
        bool parses;
        std::optional<int> drive;
        std::optional<std::vector<std::string>> leadsTo; // nothing: above the root
    };
    using V = std::vector<std::string>;
    // Drives count from A as 0. "C:sub" has a drive but no leading separator, so it still starts
    // from the current folder.
    const Case cases[] = {
        {"NEW", true, {}, V{"PICS", "OLD", "NEW"}},
        {"\\", true, {}, V{}},
        {"b:\\x\\y", true, 1, V{"X", "Y"}},
        {"C:sub", true, 2, V{"PICS", "OLD", "SUB"}},
        {"..", true, {}, V{"PICS"}},
        {"..\\..", true, {}, V{}},
        {"..\\..\\..", true, {}, std::nullopt},
        {"\\..", true, {}, std::nullopt},
        {".\\A/B\\", true, {}, V{"PICS", "OLD", "A", "B"}},
        {"", true, {}, V{"PICS", "OLD"}},
        {"A\\\\B", false, {}, {}},
        {"A\\\\", false, {}, {}},
        {"LONGNAME9", false, {}, {}},
        {"1:\\", false, {}, {}},
        {"...", false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseDosPath(c.path);
        ASSERT_EQ(parsed.has_value(), c.parses) << c.path;
        // For a path that does not parse, the drive and leadsTo columns are not looked at.
        if (!parsed) continue;
        EXPECT_EQ(parsed->drive, c.drive) << c.path;
        EXPECT_EQ(resolveDosParts(current, *parsed), c.leadsTo) << c.path;
    }
}

} // namespace
} // namespace miravelt
