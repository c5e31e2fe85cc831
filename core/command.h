#pragma once
// The command-handler protocol: a handler runs until the user leaves it and
// says where control goes next.

#include <cstdint>

namespace miravelt {

struct Context;

struct Next {
    enum class To : uint8_t { MainLoop, Dispatch, EndProgram };
    To to = To::MainLoop;
    uint8_t chosenIndex = 0;

    static constexpr Next mainLoop() { return {To::MainLoop, 0}; }
    // Another command was chosen while this one waited for a point.
    static constexpr Next dispatch(uint8_t index) { return {To::Dispatch, index}; }
    static constexpr Next endProgram() { return {To::EndProgram, 0}; }
};

using CommandHandler = Next (*)(Context&);

// What a handler does when point input ended on another command: its icon
// goes back to normal and the chosen command starts at once.
Next handOver(Context& ctx);

} // namespace miravelt
