/*
 * Runs the program once over memory the session owns and passes what it produces to the page. The
 * page fills the display and marks buffers, recover() makes them consistent, then run() builds a
 * machine on them and blocks until the program ends. Callbacks set up in the constructor carry
 * file and history changes out meanwhile, and a sink per printout carries the printed bytes.
 */
#include "hosts/browser/page_session.h"

#include "platform/video/display_memory.h"
#include "platform/video/marks_record.h"

#include <algorithm>

namespace miravelt {

namespace {

// One printout's bytes, handed to the page when it ends.
class PagePrinterSink final : public PrinterSink {
  public:
    explicit PagePrinterSink(Page& page) : page_(page) {}
    Outcome write(std::span<const uint8_t> bytes, std::size_t& taken, std::string&) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        // The whole span counts as taken, so the caller has no rest to offer again.
        taken = bytes.size();
        return Outcome::Taken;
    }
    // The page names the download and shows the page itself: nothing more to tell.
    PrinterNotice finish(bool complete) override {
        // The span points into bytes_, so it is good only as long as this sink.
        page_.printed(bytes_, complete);
        return {};
    }

  private:
    Page& page_;
    std::vector<uint8_t> bytes_;
};

} // namespace

PageSession::PageSession(Page& page)
    : page_(page), host_(page), display_(DisplayMemoryBytes, 0), marks_(MarksRecordBytes, 0),
      driveC_(std::make_shared<KeptFolder>(
          MemoryFolder(), [&page](const std::string& name,
                                  const std::vector<uint8_t>* bytes) { page.fileChanged(name, bytes); })),
      history_([&page](const HistoryChange& change) { page.historyChanged(change); }),
      pictureHistory_(history_, HistoryBounds{}) {}

std::string PageSession::recover() {
    // The page keeps one picture: its record names no file.
    if (!marksRecordRecognised(marks_)) {
        // The constructor leaves the record all zero, so a page with nothing stored gets no
        // message; other unrecognised bytes do.
        const bool blank = std::all_of(marks_.begin(), marks_.end(), [](uint8_t b) { return b == 0; });
        initialiseMarksRecord(marks_, 0, 0);
        return blank ? "" : "the kept marks record is not one of MIRAVELT's; it was made afresh";
    }
    std::string problem;
    recoverPicture(display_, marks_, problem);
    return problem;
}

int PageSession::run(const ProgramStart& start) {
    MachineConfig config;
    config.displayBytes = display_;
    config.marksBytes = marks_;
    config.programData = std::make_shared<MemoryFolder>(data_);
    config.drives[DriveC] = driveC_;
    config.printer = [this](PrinterNotice&) -> std::unique_ptr<PrinterSink> {
        return std::make_unique<PagePrinterSink>(page_);
    };
    machine_ = std::make_unique<Machine>(config);
    host_.show(*machine_);
    machine_->attachHost(&host_);
    ProgramStart withHistory = start;
    withHistory.history = &pictureHistory_;
    host_.setHistory(&pictureHistory_);
    const int status = runProgram(*machine_, withHistory);
    // The host lets go of the history and the machine before the machine is destroyed below.
    host_.setHistory(nullptr);
    machine_->attachHost(nullptr);
    host_.show(*machine_);
    page_.keep(display_, marks_);
    machine_.reset();
    return status;
}

} // namespace miravelt
