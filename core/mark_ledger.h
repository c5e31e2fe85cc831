#pragma once
// The ledger of temporary marks in the picture. While any mark lies in the
// planes, the marks record holds the picture as it was before them (the
// checkpoint), so that a run that ends without taking them away leaves the
// next start a clean picture to put back. The checkpoint is taken when the
// first mark appears and let go when the last one is gone; a final change
// made while marks are there goes into the checkpoint too.

#include "core/state/mark_ledger_state.h"

#include <cstdint>

namespace miravelt {

struct Context;

// Before a mark of this kind is drawn or an area is put aside; the callers
// are HeldMark and toggleMark, which cannot leave one on.
void markOn(Context& ctx, MarkKind kind);
// After the mark is taken away or the area put back.
void markOff(Context& ctx, MarkKind kind);
bool markShown(const Context& ctx, MarkKind kind);
// Whether any mark lies in the picture: final changes must reach the checkpoint too.
bool pictureMarked(const Context& ctx);

// A mark of this kind in the ledger from its making until it goes out of
// scope, or until end() where the mark must be gone before a later step.
// Made before the mark is drawn or the area put aside; ended after the mark
// is taken away or the area put back.
class HeldMark {
  public:
    HeldMark(Context& ctx, MarkKind kind) : ctx_(ctx), kind_(kind) { markOn(ctx_, kind_); }
    ~HeldMark() { end(); }
    HeldMark(const HeldMark&) = delete;
    HeldMark& operator=(const HeldMark&) = delete;

    void end() {
        if (!held_) return;
        held_ = false;
        markOff(ctx_, kind_);
    }

  private:
    Context& ctx_;
    MarkKind kind_;
    bool held_ = true;
};

// An XOR mark that the same drawing takes away again: the ledger's bit says
// which of the two this call is.
template <class Draw> void toggleMark(Context& ctx, MarkKind kind, Draw draw) {
    const bool removing = markShown(ctx, kind);
    if (!removing) markOn(ctx, kind);
    draw();
    if (removing) markOff(ctx, kind);
}

// A final pixel set while marks lie in the picture: the same in the checkpoint.
void mirrorPixel(Context& ctx, int x, int y, uint8_t color);

} // namespace miravelt
