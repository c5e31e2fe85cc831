#pragma once
// A real CUPS server for a test, on loopback: cupsd started on a port of its
// own with its own folders (as the unprivileged user nobody when the test
// runs as root), two raw queues whose device is socket://127.0.0.1:PORT on a
// port this fixture serves, and every job the queues pass on kept as the
// bytes that arrived.
//
//   loop     the default queue, taking jobs
//   closed   a queue that refuses every job
//
// PDFs are looked at through pdftoppm (renderPdfPage).

#include "platform/printer/printed_page.h"
#include "support/png_reading.h"
#include "support/scenario.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace miravelt::test {

class LoopbackCups {
  public:
    // Why the server cannot be had here (cupsd or its socket backend not
    // installed), or nothing when it can.
    static std::optional<std::string> missing();

    LoopbackCups();
    ~LoopbackCups();
    LoopbackCups(const LoopbackCups&) = delete;
    LoopbackCups& operator=(const LoopbackCups&) = delete;

    // True once cupsd answers; otherwise what went wrong is in failure().
    bool running() const { return running_; }
    const std::string& failure() const { return failure_; }
    // "127.0.0.1:PORT", for CUPS_SERVER or a setting's server.
    std::string server() const;
    // The bytes of the next job that reaches the device, waiting up to `limit`.
    std::optional<std::vector<uint8_t>> nextJob(std::chrono::seconds limit = std::chrono::seconds(30));
    // Jobs that reached the device and were not taken yet.
    std::size_t jobsWaiting();

  private:
    void serveDevice();
    bool start();

    ScratchDir dir_;
    int cupsPort_ = 0;
    int deviceSocket_ = -1;
    int devicePort_ = 0;
    pid_t cupsd_ = -1;
    bool running_ = false;
    std::string failure_;
    std::atomic<bool> stop_{false};
    std::thread device_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::vector<uint8_t>> jobs_;
};

// Page `page` (from 1) of a PDF drawn by pdftoppm at the dot pitch of the
// printed page, 120 pixels an inch across and 72 down, in grey; nothing when
// pdftoppm is missing or fails.
std::optional<PngImage> renderPdfPage(const std::filesystem::path& pdf, int page);
bool pdftoppmInstalled();

// Where a drawing at 120 x 72 pixels an inch differs from the page: dots it
// does not show, pixels black where there is no dot, and anything but white
// in the up to four columns the paper has beyond the widest line; -1 when its
// size is not the paper's.
int pageMisses(const PrintedPage& page, const PngImage& drawn);

} // namespace miravelt::test
