#pragma once
// The command-handler protocol: a handler runs until the user leaves it and
// says where control goes next.

#include "core/command_index.h"

#include <cstdint>

namespace miravelt {

struct Context;

struct Next {
    enum class To : uint8_t { MainLoop, Dispatch, EndProgram };
    To to = To::MainLoop;
    CommandIndex chosenIndex = CommandIndex::None;

    static constexpr Next mainLoop() { return {To::MainLoop, CommandIndex::None}; }
    // Another command was chosen while this one waited for a point.
    static constexpr Next dispatch(CommandIndex index) { return {To::Dispatch, index}; }
    static constexpr Next endProgram() { return {To::EndProgram, CommandIndex::None}; }
};

using CommandHandler = Next (*)(Context&);

// What every handler does first: the item its menu starts on, its index as
// the active command, its icon inverted.
void enterCommand(Context& ctx, CommandIndex command, uint16_t firstItem);
// Esc at a handler's own menu: its icon back to normal, back to the main loop.
Next leaveCommand(Context& ctx);

// What a handler does when point input ended on another command: its icon
// goes back to normal and the chosen command starts at once.
Next handOver(Context& ctx);

} // namespace miravelt
