#include "hosts/common/run_history.h"

namespace miravelt {

std::unique_ptr<RunHistory> openRunHistory(const std::filesystem::path& displayFile, HistoryBounds bounds,
                                           std::string& message) {
    // Beside the file itself, as its marks file is, so that every name of it finds the same history.
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(displayFile, ec);
    if (ec) real = displayFile;
    auto run = std::make_unique<RunHistory>(bounds);
    std::string error;
    if (!run->file.open(HistoryFile::pathFor(real), error)) {
        message = error + "; this run keeps no history of the picture";
        return nullptr;
    }
    message = run->file.notice();
    return run;
}

} // namespace miravelt
