#pragma once
// A host that hands the program one key each time it waits for input, as a
// person would, and notes what the screen showed at every wait.

#include "core/context.h"
#include "display/pixel.h"
#include "platform/machine.h"

#include <deque>
#include <string>
#include <vector>

namespace miravelt::test {

struct WaitSnapshot {
    std::string topRow;           // text row 0
    std::string bottomRow;        // text row 24
    std::string bottomAttributes; // one byte a cell of row 24
    bool cursorPixelInverted; // the pixel under the cursor differs from the picture: cursor or outline shown
};

class PacedHost : public InputHost {
  public:
    PacedHost(Context& ctx, const std::vector<uint8_t>& pictureColorsAtCursor)
        : ctx_(ctx), picture_(pictureColorsAtCursor) {}

    std::deque<uint16_t> keys;
    std::vector<WaitSnapshot> waits;

    void waitForInput(Machine& machine) override {
        WaitSnapshot s{textRow(machine, 0), textRow(machine, 24), attributeRow(machine, 24), false};
        const Point c = ctx_.input.cursor;
        const std::size_t at = static_cast<std::size_t>(c.y) * CanvasWidth + static_cast<std::size_t>(c.x);
        if (at < picture_.size())
            s.cursorPixelInverted = pixelColor(machine.display, c.x, c.y) != picture_[at];
        waits.push_back(s);
        if (keys.empty()) {
            machine.requestShutdown();
            return;
        }
        machine.putKey(keys.front());
        keys.pop_front();
    }
    void pollInput(Machine&) override {}

  private:
    static std::string attributeRow(const Machine& machine, int row) {
        std::string s;
        for (int k = 0; k < TextColumns; ++k)
            s += static_cast<char>(machine.display.readAttribute(row * TextColumns + k));
        return s;
    }
    static std::string textRow(const Machine& machine, int row) {
        std::string s;
        for (int k = 0; k < TextColumns; ++k)
            s += static_cast<char>(machine.display.readChar(row * TextColumns + k));
        return s;
    }
    Context& ctx_;
    const std::vector<uint8_t>& picture_;
};

// A PacedHost that also keeps the whole display memory as it was at every wait.
class DisplayPacedHost : public PacedHost {
  public:
    using PacedHost::PacedHost;
    std::vector<std::vector<uint8_t>> displays;

    void waitForInput(Machine& machine) override {
        const auto bytes = machine.display.bytes();
        displays.emplace_back(bytes.begin(), bytes.end());
        PacedHost::waitForInput(machine);
    }
};

// The colour of every Canvas pixel, row by row.
inline std::vector<uint8_t> canvasColors(const DisplayMemory& display) {
    std::vector<uint8_t> colors(static_cast<std::size_t>(CanvasWidth) * CanvasHeight);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            colors[static_cast<std::size_t>(y) * CanvasWidth + static_cast<std::size_t>(x)] =
                pixelColor(display, x, y);
    return colors;
}

} // namespace miravelt::test
