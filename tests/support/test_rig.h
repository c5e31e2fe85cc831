#pragma once
// A fresh machine and program state for one test. With no host, the machine
// runs out of input once the keys given have been read, and from then on
// answers every wait with Esc, so that a routine under test always returns.

#include "app/command_table.h"
#include "core/context.h"
#include "core/mouse.h"
#include "display/pixel.h"

#include <initializer_list>
#include <vector>

namespace miravelt::test {

struct Rig {
    Machine machine;
    Context ctx{machine, programCommands()};

    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t c : codes) machine.keyboardBuffer().put(c);
    }
    void installMouseOnPort1() {
        ctx.mouse.port.port = 1;
        installMouse(ctx);
    }
    void mouse(std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> v(bytes);
        machine.serial.receive(1, v);
    }
    std::vector<uint8_t> planesCopy() const {
        auto b = machine.display.bytes();
        return {b.begin(), b.begin() + 3 * 32768};
    }
    uint8_t pixel(int x, int y) const { return pixelColor(machine.display, x, y); }
    std::string menuRowText(int row = 24) const {
        std::string s;
        for (int k = 0; k < 80; ++k) s += static_cast<char>(machine.display.readChar(row * 80 + k));
        return s;
    }
};

// Fills the Canvas and the rows under the strip with a pattern that differs in every plane and row.
inline void paintTestPattern(DisplayMemory& display) {
    for (int p = 0; p < 3; ++p) {
        auto bytes = display.planeBytes(static_cast<Plane>(p));
        for (int i = 0; i < 27600; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i * (p + 3) + i / 92);
    }
}

} // namespace miravelt::test
