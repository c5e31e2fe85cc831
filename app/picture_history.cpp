#include "app/picture_history.h"

#include "core/context.h"
#include "core/keys.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"
#include "core/undo.h"
#include "display/strip_geometry.h"
#include "files/picture_file.h"
#include "files/picture_format.h"

#include <cstring>
#include <utility>

namespace miravelt {

namespace {

static_assert(PictureFileMaxBytes <= HistoryStateMaxBytes, "every picture file fits a history state");

// The bytes of a plane a picture file holds: the words of the 300 rows but the last, unshown one.
constexpr std::size_t StoredPlaneBytes = 2 * static_cast<std::size_t>(PictureWords);

void sizePlanes(std::array<std::vector<uint8_t>, 3>& planes) {
    for (auto& plane : planes) plane.assign(PicturePlaneBytes, 0);
}

ConstPicturePlanes constPlanes(const std::array<std::vector<uint8_t>, 3>& planes) {
    return {planes[0], planes[1], planes[2]};
}

// The picture as a File save would write it: rows 0 to 299 with the rows under
// a shown strip taken from its save area and the temporary grid's dots out.
// Nothing in display memory changes.
void copyPicture(const Context& ctx, std::array<std::vector<uint8_t>, 3>& out) {
    const int stripFirstRow = stripGeometry(ctx.strip.stripPosition).stripFirstRow;
    for (Plane p : AllPlanes) {
        const uint8_t* plane = ctx.display.planeBytes(p).data();
        uint8_t* copy = out[static_cast<std::size_t>(p)].data();
        std::memcpy(copy, plane, CanvasBytes);
        if (stripIsShown(ctx))
            std::memcpy(copy + stripFirstRow * RowBytes, plane + StripSaveOffset, StripBytes);
    }
    if (markShown(ctx, MarkKind::TemporaryGrid))
        flipGridDots(ctx.grid.temporary, {out[0].data(), out[1].data(), out[2].data()});
}

bool samePicture(const std::array<std::vector<uint8_t>, 3>& a, const std::array<std::vector<uint8_t>, 3>& b) {
    for (std::size_t p = 0; p < 3; ++p)
        if (std::memcmp(a[p].data(), b[p].data(), StoredPlaneBytes) != 0) return false;
    return true;
}

} // namespace

bool PictureHistory::request(Machine& machine, HistoryStep step) {
    if (!waiting_ || requested_ || !machine.keyboardBuffer().empty()) return false;
    if (!machine.putKey(key::HistoryStep)) return false;
    requested_ = step;
    return true;
}

void PictureHistory::beginWait() {
    waiting_ = true;
    requested_.reset();
}

std::optional<HistoryStep> PictureHistory::endWait() {
    waiting_ = false;
    return std::exchange(requested_, std::nullopt);
}

void PictureHistory::report(Context& ctx, const std::string& problem) {
    ctx.machine.reportProblem("the picture's history: " + problem);
}

// The state the store is at becomes the picture to compare with. One that
// cannot be read whole is dropped, and the one the position moves to is tried.
void PictureHistory::start(Context& ctx) {
    started_ = true;
    sizePlanes(current_);
    sizePlanes(picture_);
    while (store_.count() > 0) {
        const std::size_t at = store_.position();
        std::string problem;
        const auto state = store_.read(at, problem);
        const PicturePlanes planes{current_[0], current_[1], current_[2]};
        if (state && decodePictureBytes(*state, planes) == PictureCheck::Complete) {
            haveCurrent_ = true;
            return;
        }
        report(ctx, "state " + std::to_string(at + 1) + " of " + std::to_string(store_.count()) +
                        " cannot be read whole" + (problem.empty() ? "" : " (" + problem + ")") +
                        "; it was dropped");
        store_.drop(at);
    }
}

bool PictureHistory::pictureIsCurrent() const { return haveCurrent_ && samePicture(picture_, current_); }

void PictureHistory::record(Context& ctx) {
    if (!started_) start(ctx);
    if (const std::string problem = store_.takeProblem(); !problem.empty()) report(ctx, problem);
    copyPicture(ctx, picture_);
    if (pictureIsCurrent()) return;
    const std::vector<uint8_t> file = encodePictureBytes(constPlanes(picture_));
    std::string problem;
    const bool kept = store_.append(file, problem);
    if (const std::string told = store_.takeProblem(); !told.empty()) report(ctx, told);
    if (!kept) {
        report(ctx, "the picture could not be kept: " + problem);
        return;
    }
    while (store_.count() > 1 && (store_.count() > bounds_.states || store_.stateBytes() > bounds_.bytes))
        store_.drop(0);
    current_ = picture_;
    haveCurrent_ = true;
}

void PictureHistory::step(Context& ctx, HistoryStep step) {
    record(ctx);
    const std::size_t count = store_.count();
    if (count == 0) return;
    const std::size_t at = store_.position();
    std::size_t target = at;
    if (step == HistoryStep::Forward) {
        if (at + 1 >= count) return;
        target = at + 1;
    } else if (pictureIsCurrent()) {
        // A picture the store could not keep goes back to the last state kept.
        if (at == 0) return;
        target = at - 1;
    }
    std::string problem;
    const auto state = store_.read(target, problem);
    if (!state || checkPictureBytes(*state) != PictureCheck::Complete) {
        report(ctx, "state " + std::to_string(target + 1) + " of " + std::to_string(count) +
                        " cannot be read whole" + (problem.empty() ? "" : " (" + problem + ")") +
                        "; it was dropped and the picture stays");
        store_.drop(target);
        return;
    }
    // As a command would: F1 takes the step back.
    takeUndoSnapshot(ctx);
    if (stripIsShown(ctx)) restoreMenuStrip(ctx);
    toggleGrid(ctx);
    // Cut short, the step is undone at the next start: the picture before it is kept.
    markOn(ctx, MarkKind::HistoryStep);
    loadPictureBytes(ctx, *state, LoadMode::Replace);
    markOff(ctx, MarkKind::HistoryStep);
    toggleGrid(ctx);
    saveMenuStrip(ctx);
    store_.moveTo(target);
    copyPicture(ctx, current_);
    haveCurrent_ = true;
}

} // namespace miravelt
