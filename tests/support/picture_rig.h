#pragma once
// The picture most command tests start from: the test pattern, the strip
// shown at one edge and the BlockBuffer allocated, as the program has it
// when a command is chosen.

#include "core/command.h"
#include "core/menu_strip.h"
#include "core/state/block_buffer_state.h"
#include "support/canvas_model.h"
#include "support/paced_host.h"
#include "support/test_rig.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace miravelt::test {

struct PictureRig : Rig {
    explicit PictureRig(StripPositionKind hidden = StripPositionKind::BottomHidden) {
        ctx.blockBuffer.bytes.assign(BlockBufferBytes, 0);
        paintTestPattern(machine.display);
        ctx.strip.stripPosition = hidden;
        saveMenuStrip(ctx);
        before = PlaneModel::of(machine.display);
    }
    PlaneModel before; // the planes as the rig made them, the strip shown
};

// The same picture with a command to run on it: keys all in the buffer at
// once (Rig::keys, then the command), or given one a wait through the host,
// which notes what the screen showed at every wait (paced).
template <Next (*Command)(Context&)> struct CommandRig : PictureRig {
    using PictureRig::PictureRig;
    Next paced(std::initializer_list<uint16_t> codes) {
        host.keys = codes;
        machine.attachHost(&host);
        return Command(ctx);
    }
    std::vector<uint8_t> colors = canvasColors(machine.display); // the picture's colours, for the host
    PacedHost host{ctx, colors};
};

// The menu row while the "Out of bounds" report is shown.
inline const std::string OutOfBoundsRow = "Out of bounds" + std::string(67, ' ');

} // namespace miravelt::test
