/*
 * Makes a job on a CUPS queue and hands back a sink that sends one page to it as a PDF.
 * openCupsJob() connects, looks the queue up, gathers its options and creates the job; the
 * connection and the job number then pass to CupsSink, which uses both until the end. A nonzero
 * job_ means a job that is still waiting for its document, and whoever finishes or cancels it sets
 * job_ to 0.
 */
#include "platform/host/cups_printer.h"

#include "platform/host/page_sink.h"
#include "platform/host/printed_page_pdf.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>

namespace miravelt {

namespace {

constexpr const char* JobTitle = "MIRAVELT printout";
// How long a connection waits for the server, at most.
constexpr int ConnectMs = 5000;
// Seconds the open connection may wait for data; ConnectMs covers the connecting alone.
constexpr double ReplySeconds = 30.0;

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// cupsGetNamedDest() gives a single allocated destination, freed as an array of one.
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

// To be read before the next CUPS request, which may replace the text: print() builds its reason
// from it before cancel() sends a request of its own.
std::string lastError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "no answer";
}

// The queue in words: "the CUPS queue office", or the default one.
std::string queueWords(const std::string& name) {
    return name.empty() ? "the default CUPS queue" : "the CUPS queue " + name;
}

// The server in words: a socket's path, or HOST:PORT.
std::string serverWords() {
    const std::string server = cupsServer();
    return server.starts_with('/') ? server : server + ":" + std::to_string(ippPort());
}

// libcups asks its own default server along the way (for what the queue
// supports), so a server given is made the default one of the process.
Http connect(const std::string& server) {
    // Comes before the connection, as cupsServer() and ippPort() below read the setting back.
    if (!server.empty()) cupsSetServer(server.c_str());
    Http http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectMs, nullptr));
    if (http) httpSetTimeout(http.get(), ReplySeconds, nullptr, nullptr);
    return http;
}

class CupsSink : public PageSink {
  public:
    CupsSink(Http http, std::string queue, int job)
        : http_(std::move(http)), queue_(std::move(queue)), job_(job) {}
    ~CupsSink() override {
        // A sink dropped while its job is open cancels it here, while http_ is still connected.
        // The final 1 purges the job as well.
        if (job_ != 0) cupsCancelJob2(http_.get(), queue_.c_str(), job_, 1);
    }

  private:
    PrinterNotice print(const PrintedPage& page) override {
        std::string error;
        const auto pdf = encodePrintedPagesPdf(std::span(&page, 1), error);
        if (!pdf) return cancel(error);
        // A step runs only if the one before it succeeded. The last argument, 1, marks this as the
        // job's final document, so the server waits for no other.
        if (cupsStartDocument(http_.get(), queue_.c_str(), job_, JobTitle, CUPS_FORMAT_PDF, 1) !=
                HTTP_STATUS_CONTINUE ||
            cupsWriteRequestData(http_.get(), reinterpret_cast<const char*>(pdf->data()), pdf->size()) !=
                HTTP_STATUS_CONTINUE ||
            cupsFinishDocument(http_.get(), queue_.c_str()) != IPP_STATUS_OK)
            return cancel("the PDF could not be sent (" + lastError() + ")");
        const int job = job_;
        // Without this the destructor would cancel the job just sent; the number is kept for the
        // message.
        job_ = 0;
        return {"printout sent to " + queueWords(queue_) + " as job " + std::to_string(job),
                "Printed to " + queue_};
    }
    PrinterNotice drop(const std::string& why) override { return cancel(why); }
    PrinterNotice cancel(const std::string& why) {
        cupsCancelJob2(http_.get(), queue_.c_str(), job_, 1);
        const int job = job_;
        job_ = 0;
        return {"printout to " + queueWords(queue_) + " not printed: " + why + "; job " +
                    std::to_string(job) + " is cancelled",
                "Not printed to " + queue_};
    }

    Http http_;
    std::string queue_;
    int job_; // 0 once printed or cancelled
};

} // namespace

CupsJobResult openCupsJob(const CupsQueue& queue) {
    CupsJobResult result;
    auto refuse = [&](std::string message, std::string summary, bool noQueue) {
        result.refusal = {std::move(message) + "; nothing printed", std::move(summary)};
        result.noQueue = noQueue;
        // The capture is a reference, so the move is needed: a result holding a unique_ptr cannot
        // be copied.
        return std::move(result);
    };
    Http http = connect(queue.server);
    if (!http)
        return refuse("printer: cannot reach CUPS at " + serverWords() + " (" + std::strerror(errno) + ")",
                      "Not printed: CUPS cannot be reached", true);
    const auto slash = queue.name.find('/');
    // "office/draft" gives the queue office and the instance draft; without a slash the whole text
    // is the name. Empty parts are passed as null, which for the name asks for the default queue.
    const std::string name = queue.name.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : queue.name.substr(slash + 1);
    Dest dest(cupsGetNamedDest(http.get(), name.empty() ? nullptr : name.c_str(),
                               instance.empty() ? nullptr : instance.c_str()));
    if (!dest)
        return refuse(
            name.empty() ? "printer: CUPS has no default queue" : "printer: CUPS has no queue " + queue.name,
            name.empty() ? "Not printed: no default printer" : "Not printed: no printer " + queue.name, true);
    // The queue's own options and the user's (lpoptions), as lp takes them;
    // the page at its true size, made smaller only where the paper is smaller.
    cups_option_t* options = nullptr;
    // Added first, and the loop skips names already present, because cupsAddOption() would replace
    // the value with the queue's own.
    int optionCount = cupsAddOption("print-scaling", "auto-fit", 0, &options);
    for (int i = 0; i < dest->num_options; ++i)
        if (!cupsGetOption(dest->options[i].name, optionCount, options))
            optionCount = cupsAddOption(dest->options[i].name, dest->options[i].value, optionCount, &options);
    const int job = cupsCreateJob(http.get(), dest->name, JobTitle, optionCount, options);
    cupsFreeOptions(optionCount, options);
    // The name CUPS returned, so a default queue appears in messages under its real name.
    const std::string queueName = dest->name;
    // 0 is how cupsCreateJob() reports failure, so a sink always starts with a real job number.
    if (job == 0)
        return refuse("printer: " + queueWords(queueName) + " refuses the job (" + lastError() + ")",
                      "Not printed: " + queueName + " refuses jobs", false);
    result.sink = std::make_unique<CupsSink>(std::move(http), queueName, job);
    return result;
}

} // namespace miravelt
