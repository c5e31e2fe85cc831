#pragma once
// The picture's history, beyond the one-level undo: a state for each finished
// command that changed the picture, kept as a picture file in a store the host
// lends, and steps back and forward through it.
//
// A command has finished when control is back in the main loop; there the
// picture (without the strip and the temporary grid) is compared with the
// state the history is at, and kept as a new state only when it differs, so a
// command that changed nothing adds none. Every state after the position goes
// when a new one comes; the oldest go beyond the bounds.
//
// A step replaces the picture as File, Picture, Load with Replace does, and
// F1 takes it back when undo is on. It is taken only while the program waits
// between commands: a host asks with request(), which puts the key code
// key::HistoryStep that ends that wait, and the main loop takes the step.

#include "platform/video/history_store.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace miravelt {

struct Context;
class Machine;

enum class HistoryStep : uint8_t { Back, Forward };

struct HistoryBounds {
    std::size_t states = 1000;
    std::size_t bytes = std::size_t{64} << 20;
};

class PictureHistory {
  public:
    PictureHistory(HistoryStore& store, HistoryBounds bounds) : store_(store), bounds_(bounds) {}
    PictureHistory(const PictureHistory&) = delete;
    PictureHistory& operator=(const PictureHistory&) = delete;

    // For a host, when the user asks for a step. Taken only while the program
    // waits between commands with no key waiting; false when not taken.
    bool request(Machine& machine, HistoryStep step);

    // For the main loop. Keeps the picture as the newest state when it
    // differs from the state the history is at.
    void record(Context& ctx);
    // Around the main loop's wait: the step asked for during it, if any.
    void beginWait();
    std::optional<HistoryStep> endWait();
    // Keeps the picture first (an F1 in the main loop changed it), then steps.
    void step(Context& ctx, HistoryStep step);

    HistoryStore& store() { return store_; }

  private:
    using Planes = std::array<std::vector<uint8_t>, 3>;
    void start(Context& ctx);
    void report(Context& ctx, const std::string& problem);
    bool pictureIsCurrent() const;

    HistoryStore& store_;
    HistoryBounds bounds_;
    bool started_ = false;
    // The picture of the state at the position, and whether there is one.
    Planes current_;
    bool haveCurrent_ = false;
    // The picture as the main loop found it last.
    Planes picture_;
    bool waiting_ = false;
    std::optional<HistoryStep> requested_;
};

} // namespace miravelt
