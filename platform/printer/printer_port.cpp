/*
 * Collects a printout's bytes and passes them in blocks to a sink the factory opened.
 * beginPrintout opens the sink, status and print then alternate for each byte, and endPrintout
 * drains the rest and closes. A failure sets failed_ but leaves the sink open, so endPrintout can
 * still tell it that the printout is incomplete.
 */
#include "platform/printer/printer_port.h"

#include <cstdio>

namespace miravelt {

namespace {
// Bytes kept before they are handed to the destination in one go.
constexpr std::size_t PendingBytes = 4096;
} // namespace

void reportOnStandardError(const PrinterNotice& notice) {
    if (!notice.message.empty()) std::fprintf(stderr, "miravelt: %s\n", notice.message.c_str());
}

PrinterPort::PrinterPort(PrinterSinkFactory factory, PrinterReport report, std::function<bool()> abandon)
    : factory_(std::move(factory)), report_(report ? std::move(report) : reportOnStandardError),
      abandon_(abandon ? std::move(abandon) : [] { return false; }) {
    pending_.reserve(PendingBytes);
}

PrinterPort::~PrinterPort() {
    // Whatever the destination takes at once; nothing waits any more.
    abandon_ = [] { return true; };
    endPrintout();
}

void PrinterPort::setReport(PrinterReport report) {
    report_ = report ? std::move(report) : reportOnStandardError;
}

void PrinterPort::beginPrintout() {
    // The previous printout is closed first, while failed_ still describes it.
    endPrintout();
    failed_ = false;
    if (!factory_) return;
    PrinterNotice refusal;
    sink_ = factory_(refusal);
    if (!sink_ && !refusal.empty()) report_(refusal);
}

void PrinterPort::fail(const std::string& message) {
    failed_ = true;
    pending_.clear();
    report_({message, "Printout cut short"});
}

// True means only that the sink has not failed: after Full some bytes may remain, so callers look
// at pending_ themselves.
bool PrinterPort::flush() {
    while (!pending_.empty()) {
        std::size_t taken = 0;
        std::string message;
        const auto outcome = sink_->write(pending_, taken, message);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
        if (outcome == PrinterSink::Outcome::Failed) {
            fail(message);
            return false;
        }
        if (outcome == PrinterSink::Outcome::Full) return true;
    }
    return true;
}

uint8_t PrinterPort::status() {
    if (!sink_ || failed_) return PrinterNotAvailable;
    if (pending_.size() < PendingBytes) return 0;
    if (!flush()) return PrinterNotAvailable;
    if (pending_.size() < PendingBytes) return 0;
    if (abandon_()) {
        fail("the run ended while the printer was busy; the printout is cut short");
        return PrinterNotAvailable;
    }
    // At most one wait per call; if the buffer is still full afterwards, the caller gets busy and
    // can ask again.
    sink_->waitForRoom();
    if (!flush()) return PrinterNotAvailable;
    return pending_.size() < PendingBytes ? 0 : PrinterBusy;
}

void PrinterPort::print(uint8_t byte) {
    if (!sink_ || failed_ || pending_.size() >= PendingBytes) return;
    pending_.push_back(byte);
    // The result can be dropped because a failure stays in failed_, which the next status call
    // reports.
    if (pending_.size() == PendingBytes) flush();
}

void PrinterPort::endPrintout() {
    if (!sink_) return;
    while (!failed_ && flush() && !pending_.empty()) {
        if (abandon_()) {
            fail("the run ended while the printer was busy; the printout is cut short");
            break;
        }
        sink_->waitForRoom();
    }
    const PrinterNotice notice = sink_->finish(!failed_);
    sink_.reset();
    pending_.clear();
    // The report comes last, when the port already holds no sink and no bytes.
    if (!notice.empty()) report_(notice);
}

} // namespace miravelt
