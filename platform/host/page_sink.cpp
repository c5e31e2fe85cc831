/*
 * Collects a printout's bytes in memory and, when it is finished, turns them into a page that a
 * PDF file destination adds to its document. The factory makes one sink per printout, and these
 * sinks share a PdfFile holding the pages printed so far. Each successful print writes the whole
 * document again from that list, so the list must match what the file holds. Refusals before
 * printing come from the factory, later ones from drop or print.
 */
#include "platform/host/page_sink.h"

#include "platform/host/printed_page_pdf.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace miravelt {

namespace {

// A run's PDF file keeps this many printouts at most: about 15 MB of pages.
constexpr std::size_t MaxPdfPages = 100;

// The pages printed to one PDF file in this run.
struct PdfFile {
    // Shared by the factory and its sinks, so the pages outlive the sink that printed them.
    std::filesystem::path path;
    std::vector<PrintedPage> pages;
};

class PdfFileSink : public PageSink {
  public:
    explicit PdfFileSink(std::shared_ptr<PdfFile> file) : file_(std::move(file)) {}

  private:
    PrinterNotice print(const PrintedPage& page) override {
        // The page joins the list first because the file is written from the whole list. If
        // writing fails it is taken out again, so that a later printout neither includes it nor
        // counts it in its page number.
        file_->pages.push_back(page);
        std::string error;
        const std::string name = file_->path.filename().string();
        if (!writePrintedPagesPdf(file_->path, file_->pages, error)) {
            file_->pages.pop_back();
            return {"printer " + error + "; this printout is not in it", "Not printed: cannot write " + name};
        }
        const std::string pages = std::to_string(file_->pages.size());
        return {"printout written to " + file_->path.string() + " (page " + pages + ")",
                "Printed to " + name + ", page " + pages};
    }
    PrinterNotice drop(const std::string& why) override {
        return {"printout to " + file_->path.string() + " not written: " + why,
                "Not printed: the printout was cut short"};
    }
    std::shared_ptr<PdfFile> file_;
};

} // namespace

PageSink::Outcome PageSink::write(std::span<const uint8_t> bytes, std::size_t& taken, std::string& message) {
    taken = 0;
    // A piece is taken whole or not at all: one that would pass the limit leaves `taken` at 0 and
    // the stream as it was, while one that ends exactly on the limit still fits.
    if (stream_.size() + bytes.size() > MaxPageStreamBytes) {
        message = "the printout is larger than 16 MB; it is cut short";
        return Outcome::Failed;
    }
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    taken = bytes.size();
    return Outcome::Taken;
}

PrinterNotice PageSink::finish(bool complete) {
    if (!complete) return drop("the printout was cut short");
    // The bytes are interpreted only here, once the printout is complete, since a page cannot be
    // judged from a part of them.
    const PrintedPageResult page = interpretPrinterStream(stream_);
    stream_.clear();
    if (!page.page) return drop("the printer bytes make no page: " + page.error);
    return print(*page.page);
}

PrinterSinkFactory pdfFileSinkFactory(const std::filesystem::path& path) {
    auto file = std::make_shared<PdfFile>(PdfFile{path, {}});
    return [file](PrinterNotice& refusal) -> std::unique_ptr<PrinterSink> {
        const std::string name = file->path.filename().string();
        // Checked before a sink is made, so with 99 pages held one more printout is let through,
        // and with 100 it is refused.
        if (file->pages.size() >= MaxPdfPages) {
            refusal = {"printer file " + file->path.string() + " holds " + std::to_string(MaxPdfPages) +
                           " printouts already; nothing printed",
                       "Not printed: " + name + " is full"};
            return nullptr;
        }
        // The file is written beside itself and renamed: its folder must take files.
        const std::filesystem::path folder =
            file->path.parent_path().empty() ? "." : file->path.parent_path();
        std::error_code ec;
        // An existing folder at the path could not be replaced by a file. In that case access is
        // not called and sets no errno, hence the explicit EISDIR below. Making a name in a folder
        // needs both write and search permission.
        const bool isFolder = std::filesystem::is_directory(file->path, ec);
        if (isFolder || ::access(folder.c_str(), W_OK | X_OK) != 0) {
            refusal = {"printer file " + file->path.string() + ": " +
                           std::strerror(isFolder ? EISDIR : errno) + "; nothing printed",
                       "Not printed: cannot write " + name};
            return nullptr;
        }
        return std::make_unique<PdfFileSink>(file);
    };
}

} // namespace miravelt
