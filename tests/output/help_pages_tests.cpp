// The shipped help file, and help pages shown from it.

#include "app/command_table.h"
#include "output/help_pages.h"

#include "core/context.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"
#include "display/palette.h"
#include "platform/memory/memory_folder.h"
#include "support/fixture_file.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// Checks the help file's fixed layout, then runs showHelpTopic on a machine held in memory and
// compares the screen with the file's own lines. A HelpRig puts the file on drive C:, opens it and
// attaches a PageHost; when showHelpTopic waits for input, the host copies the text rows and
// palette and types a key so the call can return. Tests therefore read the page from the host's
// copy, and what was put back from the machine itself. Each case needs a new rig, as the host
// copies the screen at its first wait only.
const std::filesystem::path ShippedHelpFile =
    std::filesystem::path(MIRAVELT_SOURCE_DATA_DIR) / "MIRAVELT.HLP";

// The Help menus' items, topic by topic.
constexpr std::string_view TopicNames[HelpTopics] = {"Main",   "Icons", "System", "Lines", "Erase",
                                                     "Conics", "Paint", "Text",   "Block", "Zoom",
                                                     "Grid",   "File",  "Dump",   "Quit"};

// toupper is undefined for negative values, which a plain char above 0x7F can be, hence the cast
// to unsigned char.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Skips n whole lines and leaves off the line ending. Nothing is checked against the file's size,
// so the file must hold line n in full.
std::string fileLine(const std::vector<uint8_t>& file, int n) {
    const auto at = file.begin() + static_cast<std::ptrdiff_t>(n) * HelpLineBytes;
    return {at, at + HelpLineCharacters};
}

TEST(HelpFile, FixedLinesOfPrintableTextAndATitleForEveryTopic) {
    const auto file = test::readFixture(ShippedHelpFile);
    ASSERT_EQ(file.size(), 259u * 82u);
    for (int n = 0; n < HelpFileLines; ++n) {
        const std::size_t end = static_cast<std::size_t>(n) * 82 + 80;
        EXPECT_EQ(file[end], '\r') << "line " << n;
        EXPECT_EQ(file[end + 1], '\n') << "line " << n;
        for (char c : fileLine(file, n)) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "line " << n;
    }
    for (int t = 0; t < HelpTopics; ++t) {
        const std::string title = fileLine(file, HelpTopicTable[static_cast<std::size_t>(t)].firstLine);
        EXPECT_NE(upper(title).find(upper(std::string(TopicNames[t]))), std::string::npos)
            << "topic " << t + 1 << ": " << title;
    }
}

// Notes the screen at the first wait, then gives a key.
class PageHost : public InputHost {
  public:
    std::vector<std::string> rows;
    std::array<uint8_t, 3> palette{};
    int waits = 0;
    void waitForInput(Machine& machine) override {
        if (waits++ == 0) {
            for (int r = 0; r < TextRows; ++r) {
                std::string row;
                for (int k = 0; k < TextColumns; ++k)
                    row += static_cast<char>(machine.display.readChar(r * 80 + k));
                rows.push_back(row);
            }
            for (int g = 0; g < 3; ++g) palette[g] = machine.display.palette(static_cast<PaletteGun>(g));
        }
        machine.putKey('x');
    }
    void pollInput(Machine&) override {}
};

// A machine whose drive C: holds the help file, as the current directory does at start-up.
struct HelpRig {
    // Members are built in this order: config(driveC) needs the folder to exist already, and ctx
    // refers to machine.
    MemoryFolder driveC;
    Machine machine;
    Context ctx{machine, programCommands()};
    PageHost host;
    // The shipped help file, or a file of that name with those bytes, or none.
    explicit HelpRig(const std::string& name = "MIRAVELT.HLP",
                     std::optional<std::vector<uint8_t>> bytes = test::readFixture(ShippedHelpFile))
        : machine(config(driveC)) {
        // The file must be in place before openRead looks for it; without bytes none is put, and
        // the handle comes out 0.
        if (bytes) driveC.putFile(name, std::move(*bytes));
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        ctx.help.fileHandle = machine.files.openRead(name);
        setPalette(machine.display, NormalPalette);
        machine.attachHost(&host);
        test::paintTestPattern(machine.display);
        saveMenuStrip(ctx);
    }
    // The host is destroyed before the machine, being declared after it, so the machine must let
    // go of its pointer first.
    ~HelpRig() { machine.attachHost(nullptr); }
    static MachineConfig config(const MemoryFolder& drive) {
        MachineConfig c;
        c.drives[DriveC] = std::make_shared<MemoryFolder>(drive);
        return c;
    }
    // The three colour planes, 98304 bytes, without the text, which the tests look at separately
    // through textRow.
    std::vector<uint8_t> planesCopy() const {
        auto b = machine.display.bytes();
        return {b.begin(), b.begin() + 3 * 32768};
    }
    std::string textRow(int row) const {
        std::string s;
        for (int k = 0; k < 80; ++k) s += static_cast<char>(machine.display.readChar(row * 80 + k));
        return s;
    }
};

TEST(HelpPages, EachTopicShowsItsLinesOnItsRowsAndBlanksBelow) {
    const auto file = test::readFixture(ShippedHelpFile);
    for (int topic : {1, 2, 14}) {
        HelpRig rig;
        showHelpTopic(rig.ctx, topic);
        // Topics count from 1 and the table from 0: topic 14 is entry 13.
        const HelpTopic& t = HelpTopicTable[static_cast<std::size_t>(topic - 1)];
        ASSERT_EQ(rig.host.rows.size(), 25u);
        for (int r = 0; r < 25; ++r)
            EXPECT_EQ(rig.host.rows[static_cast<std::size_t>(r)],
                      r < t.lines ? fileLine(file, t.firstLine + r) : std::string(80, ' '))
                << "topic " << topic << " row " << r;
        // The guns are at zero while a page is up; the missing-file message leaves them non-zero.
        EXPECT_EQ(rig.host.palette, (std::array<uint8_t, 3>{0, 0, 0}));
    }
}

TEST(HelpPages, ThePictureAndItsGridComeBackUnchanged) {
    HelpRig rig;
    rig.ctx.grid.temporary = {true, {50, 50}, 7, 9, 30, 10};
    toggleGrid(rig.ctx);
    // Taken with the grid showing, so a page that left the grid off would fail the comparison.
    const auto planes = rig.planesCopy();
    showHelpTopic(rig.ctx, 9);
    EXPECT_EQ(rig.planesCopy(), planes);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(rig.textRow(r), std::string(80, ' ')) << r;
    EXPECT_EQ(rig.machine.display.palette(PaletteGun::Red), 0xCC);
    EXPECT_EQ(rig.host.waits, 1);
}

TEST(HelpPages, WithoutAHelpFileEveryTopicSaysSo) {
    HelpRig rig("NONE.HLP", std::nullopt);
    ASSERT_EQ(rig.ctx.help.fileHandle, 0);
    const auto planes = rig.planesCopy();
    showHelpTopic(rig.ctx, 3);
    // 39 characters of message and 41 spaces fill the 80 columns of the last row.
    EXPECT_EQ(rig.host.rows[24], "Help file is missing.  Press any key..." + std::string(41, ' '));
    EXPECT_EQ(rig.host.palette, (std::array<uint8_t, 3>{0xAA, 0xCC, 0xF0}));
    EXPECT_EQ(rig.planesCopy(), planes);
}

TEST(HelpPages, AShortHelpFileShowsBlanksForWhatItDoesNotHold) {
    // 27 whole lines, then 10 characters of line 27: topic 2 is lines 25 to 33.
    std::string text;
    for (int n = 0; n < 27; ++n) text += std::string(80, static_cast<char>('A' + n % 26)) + "\r\n";
    text += "short line";
    const std::vector<uint8_t> shortFile(text.begin(), text.end());
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        int topic;
        std::vector<std::string> rows; // the rest blank
    };
    const Case cases[] = {
        {"SHORT.HLP",
         shortFile,
         2,
         {std::string(80, 'Z'), std::string(80, 'A'), "short line" + std::string(70, ' ')}},
        {"SHORT.HLP", shortFile, 14, {}},
        {"EMPTY.HLP", {}, 1, {}},
    };
    for (const Case& c : cases) {
        HelpRig rig(c.file, c.bytes);
        // An empty file still opens with a handle, which is what separates blank pages from the
        // missing-file message.
        ASSERT_NE(rig.ctx.help.fileHandle, 0) << c.file;
        showHelpTopic(rig.ctx, c.topic);
        ASSERT_EQ(rig.host.rows.size(), 25u) << c.file;
        for (std::size_t r = 0; r < 25; ++r)
            EXPECT_EQ(rig.host.rows[r], r < c.rows.size() ? c.rows[r] : std::string(80, ' '))
                << c.file << " topic " << c.topic << " row " << r;
        EXPECT_EQ(rig.host.palette, (std::array<uint8_t, 3>{0, 0, 0}));
    }
}

} // namespace
} // namespace miravelt
