#pragma once
// The picture's history of a run, kept on the disk beside its display file
// (`<display file>.history`, see platform/host/history_file.h).

#include "app/picture_history.h"
#include "platform/host/history_file.h"

#include <filesystem>
#include <memory>
#include <string>

namespace miravelt {

struct RunHistory {
    HistoryFile file;
    PictureHistory history;
    explicit RunHistory(HistoryBounds bounds) : history(file, bounds) {}
};

// The history of the display file at this path (the file itself, after any
// link). Nothing when it cannot be had: the run goes on without one, and
// `message` says why. `message` also tells what opening dropped of a file a
// killed run left cut short.
std::unique_ptr<RunHistory> openRunHistory(const std::filesystem::path& displayFile, HistoryBounds bounds,
                                           std::string& message);

} // namespace miravelt
