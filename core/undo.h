#pragma once
// One level of undo: a copy of the whole picture taken when a command starts,
// exchanged with the screen by F1.

namespace miravelt {

struct Context;

inline constexpr unsigned UndoBlockParagraphs = 1731;

void takeUndoSnapshot(Context& ctx);
void swapUndo(Context& ctx);

} // namespace miravelt
