#include "hosts/window/pointer_reports.h"

#include "core/keys.h"
#include "core/mouse.h"
#include "core/point_input.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace miravelt {
namespace {

// A host that, as the window does, hands on the pointer's next report each
// time the program waits for input, and ends the run when none is left.
struct PointerHost : InputHost {
    PointerReports& reports;
    explicit PointerHost(PointerReports& r) : reports(r) {}
    void waitForInput(Machine& machine) override {
        const auto bytes = reports.next();
        if (bytes.empty() || !machine.serial.receive(1, bytes)) machine.requestShutdown();
    }
    void pollInput(Machine&) override {}
};

struct Event {
    uint16_t code;
    int16_t horizontal, vertical;
    uint8_t status;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << std::hex << e.code << " " << std::dec << e.horizontal << "," << e.vertical << " "
               << std::hex << int(e.status);
}

constexpr MouseButtons Up{};
constexpr MouseButtons Left{true, false, false};
constexpr MouseButtons Middle{false, true, false};
constexpr MouseButtons Right{false, false, true};
constexpr MouseButtons LeftAndRight{true, false, true};

// Everything the pointer did between two looks, as the window gathers it,
// then read by the program event by event until the run ends.
TEST(PointerReports, EveryChangeOfTheButtonsIsAnEventOfItsOwnInOrder) {
    struct Step {
        PixelSteps motion;
        MouseButtons buttons;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Event> events; // before the Esc that ends the run
    };
    const Case cases[] = {
        // The release says nothing the program reads, but it re-arms the button.
        {"a middle click", {{{}, Middle}, {{}, Up}}, {{0, 0, 0, 0x85}}},
        {"motion, then a click", {{{5, 0}, Up}, {{}, Middle}, {{}, Up}}, {{0, 5, 0, 0x87}, {0, 0, 0, 0x85}}},
        {"a click with motion while held",
         {{{}, Middle}, {{3, 2}, Middle}, {{}, Up}},
         {{0, 0, 0, 0x85}, {0, 3, 2, 0x85}}},
        // The right button's release is told with a count's motion, and taken back.
        {"a right click", {{{}, Right}, {{}, Up}}, {{0, 0, 0, 0x86}, {0, 1, 0, 0x87}, {0, -1, 0, 0x87}}},
        {"left and right",
         {{{}, Left}, {{}, LeftAndRight}, {{}, Left}, {{}, Up}},
         {{0, 0, 0, 0x83}, {0, 0, 0, 0x82}, {0, 0, 0, 0x83}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Rig rig;
        rig.installMouseOnPort1();
        PointerReports reports;
        for (const Step& s : c.steps) {
            reports.move(s.motion);
            reports.setButtons(s.buttons);
        }
        PointerHost host(reports);
        rig.machine.attachHost(&host);
        std::vector<Event> got;
        for (;;) {
            const InputEvent e = readInputEvent(rig.ctx);
            if (e.code == key::Esc) break;
            got.push_back({e.code, e.horizontal, e.vertical, e.status});
        }
        EXPECT_EQ(got, c.events);
        rig.machine.attachHost(nullptr);
    }
}

// Eight quick clicks of the middle button, all between two looks at the
// pointer: eight Enters.
TEST(PointerReports, QuickClicksAllRegister) {
    test::Rig rig;
    rig.installMouseOnPort1();
    PointerReports reports;
    for (int i = 0; i < 8; ++i) {
        reports.setButtons(Middle);
        reports.setButtons(Up);
    }
    PointerHost host(reports);
    rig.machine.attachHost(&host);
    int enters = 0;
    while (waitKeyOrButton(rig.ctx) == key::Enter) ++enters;
    EXPECT_EQ(enters, 8);
    rig.machine.attachHost(nullptr);
}

// In point input the right button fixes the anchor while it is down, and its
// release lets it follow again at once, with the cursor where it was.
TEST(PointerReports, ReleasingTheRightButtonLetsTheAnchorFollowWithoutAMove) {
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "pressed and released" : "pressed");
        test::Rig rig;
        rig.installMouseOnPort1();
        rig.ctx.input.anchorMode = AnchorModeKind::AnchorFollows;
        rig.ctx.input.cursor = {300, 100};
        PointerReports reports;
        reports.setButtons(Right);
        if (released) reports.setButtons(Up);
        PointerHost host(reports);
        rig.machine.attachHost(&host);
        pointInput(rig.ctx);
        EXPECT_EQ(rig.ctx.input.anchorMode,
                  released ? AnchorModeKind::AnchorFollows : AnchorModeKind::AnchorFixed);
        EXPECT_EQ(rig.ctx.input.cursor, (Point{300, 100}));
        rig.machine.attachHost(nullptr);
    }
}

} // namespace
} // namespace miravelt
