#pragma once
// Which kinds of temporary mark lie in the picture at this moment.

#include <cstdint>

namespace miravelt {

// Each kind is drawn and taken away in pairs, so one bit a kind tells whether it is there.
enum class MarkKind : uint16_t {
    // One wait of point input: the cursor (crosshair or block outline) and the
    // command's preview (rubber band, figure, text box, zoom box).
    PointPass = 1 << 0,
    TemporaryGrid = 1 << 1,
    // The zoom window: the area under it kept aside, its FatPixels and both frames.
    ZoomWindow = 1 << 2,
    // The glyphs shown by XOR while Confirm or Abort is asked.
    TextPreview = 1 << 3,
    // The picture inverted for a Reverse printout.
    ReversePrint = 1 << 4,
    // The picture being exchanged with the undo snapshot.
    UndoExchange = 1 << 5,
    // The picture being replaced by a state of its history.
    HistoryStep = 1 << 6,
};

struct MarkLedgerState {
    uint16_t kinds = 0; // MarkKind bits
};

} // namespace miravelt
