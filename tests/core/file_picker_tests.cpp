/*
 * Checks how a file list is built from a host directory and how the picker moves through it on one
 * text row. numberedNames() makes the directory contents, the rig holds them, and pick() builds a
 * new list for each call and hands it to pickFile(). Keys have to be in place before pick() is
 * called; the result is an index from 0, or nullopt on a cancel. The row is 80 columns of
 * 10-column slots, so eight names show at a time.
 */
#include "core/file_picker.h"

#include "core/file_list.h"
#include "core/keys.h"
#include "core/menu_strip.h"
#include "support/file_rig.h"
#include "support/paced_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace miravelt {
namespace {

using test::FileRig;

std::vector<std::string> numberedNames(int count, const char* extension) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d%s", i, extension);
        names.push_back(name);
    }
    return names;
}

TEST(FileList, FirstHundredInNameOrderWithoutTheirExtension) {
    FileRig rig;
    std::vector<std::string> names = numberedNames(150, ".pic");
    std::reverse(names.begin(), names.end()); // the host's order does not count
    rig.files(names);
    // Both .PIC names here match the pattern but sort after the F names, so they fall past the
    // hundredth place; OTHER.PAT is there for the *.PAT list below.
    rig.files({"OTHER.PAT", "LONGNAME.PIC", "x.pic"});
    const FileList list = buildFileList(rig.machine.files, "*.PIC");
    ASSERT_EQ(list.count, 100);
    EXPECT_EQ(list.slot(0), "F001      ");
    // Index 99 is the last of the hundred; name() gives the bare name where slot() pads it to 10
    // columns.
    EXPECT_EQ(list.name(99), "F100");
    EXPECT_EQ(buildFileList(rig.machine.files, "*.PAT").slot(0), "OTHER     ");
    rig.files({"ABCDEFGH.FON"});
    EXPECT_EQ(buildFileList(rig.machine.files, "*.FON").name(0), "ABCDEFGH");
    EXPECT_EQ(buildFileList(rig.machine.files, "*.BLK").count, 0);
}

struct PickerRig : FileRig {
    explicit PickerRig(int files) {
        this->files(numberedNames(files, ".PIC"));
        saveMenuStrip(ctx);
    }
    std::optional<int> pick() { return pickFile(ctx, buildFileList(machine.files, "*.PIC")); }
};

TEST(FilePicker, ThreeNamesNeitherEndMoves) {
    PickerRig rig(3);
    // Left on index 0 stays there, then the four Rights give 1, 2, 2, 2.
    rig.keys({key::Left, key::Right, key::Right, key::Right, key::Right, key::Enter});
    EXPECT_EQ(rig.pick(), 2);
    EXPECT_EQ(rig.textRow(), "F001      F002      F003" + std::string(56, ' '));
    EXPECT_EQ(rig.attributeAt(20), 0x0D) << "the highlight taken away again";
    // A new pick starts at the first name: from the old index 2, one Left would have given 1.
    rig.keys({key::Left, key::Enter});
    EXPECT_EQ(rig.pick(), 0);
}

TEST(FilePicker, TwelveNamesTheWindowFollowsTheCurrentName) {
    PickerRig rig(12);
    // Right eight times: from the eighth name on, the window moves with it.
    rig.keys({key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right,
              key::Esc});
    EXPECT_EQ(rig.pick(), std::nullopt);
    EXPECT_EQ(rig.textRow(),
              "F002      F003      F004      F005      F006      F007      F008      F009      ");

    // The same again, read while the ninth name is highlighted: Left there keeps the window.
    rig.keys({key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right,
              key::Left, key::Left, key::Left, key::Left, key::Left, key::Left, key::Left, key::Left,
              key::Enter});
    // Eight Rights reach index 8 with the window on F002 to F009; seven Lefts go back to F002, and
    // the eighth brings F001 in.
    EXPECT_EQ(rig.pick(), 0);
    EXPECT_EQ(rig.textRow().substr(0, 10), "F001      ") << "Left from the window's first name moves it back";
}

TEST(FilePicker, CurrentNameIsHighlightedWhileItWaits) {
    PickerRig rig(12);
    const std::vector<uint8_t> picture = test::canvasColors(rig.machine.display);
    test::PacedHost host(rig.ctx, picture);
    host.keys = {key::Right, key::Right, key::Right, key::Right,
                 key::Right, key::Right, key::Right, key::Right};
    rig.machine.attachHost(&host);
    rig.pick();
    auto highlighted = [](int from) {
        std::string a(80, '\x0D');
        std::fill_n(a.begin() + from, 8, '\x1D');
        return a;
    };
    // Eight keys give nine waits, one before each key and one after the last.
    ASSERT_EQ(host.waits.size(), 9u);
    EXPECT_EQ(host.waits[0].bottomAttributes, highlighted(0));
    // Name index 7 starts at column 7 * 10 = 70; the highlight covers 8 columns of the slot and
    // leaves the two-column gap.
    EXPECT_EQ(host.waits[7].bottomAttributes, highlighted(70));
    EXPECT_EQ(host.waits[8].bottomAttributes, highlighted(70))
        << "the ninth name, in the window's last place";
    EXPECT_EQ(host.waits[8].bottomRow.substr(70, 10), "F009      ");
}

TEST(FilePicker, EmptyListSaysSoAndCancels) {
    PickerRig rig(0);
    rig.keys({'x'});
    EXPECT_EQ(rig.pick(), std::nullopt);
    EXPECT_EQ(rig.textRow(), std::string(NoFilesMessage) + std::string(80 - NoFilesMessage.size(), ' '));
    EXPECT_EQ(rig.attributeAt(0), 0x0E);
    EXPECT_EQ(rig.machine.keyboardBuffer().size(), 0u) << "the key was taken";
}

} // namespace
} // namespace miravelt
