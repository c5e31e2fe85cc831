#pragma once
// Printouts to a CUPS queue, for any printer the host has: each printout is
// the page a dot-matrix printer would make of it, as a PDF at true size
// (printed_page_pdf), sent as a job of its own.
//
// The job is made on the queue when the printout begins, so that a queue that
// refuses it (stopped taking jobs, gone) is a printer that is not available
// and nothing is sent; the PDF follows once the printout is complete, and a
// printout cut short cancels its job. Queue names go to the server as they are
// (never through a shell).

#include "platform/printer/printer_port.h"

#include <memory>
#include <string>

namespace miravelt {

struct CupsQueue {
    std::string name; // QUEUE or QUEUE/INSTANCE; empty: the user's default queue
    // HOST, HOST:PORT or a socket's path, made the process's CUPS server;
    // empty: the one CUPS is set up for (CUPS_SERVER, client.conf).
    std::string server;
};

struct CupsJobResult {
    std::unique_ptr<PrinterSink> sink;
    // Why there is no sink: what to tell, and whether there is no CUPS or no
    // such queue at all (rather than a queue that refuses the job).
    PrinterNotice refusal;
    bool noQueue = false;
};

CupsJobResult openCupsJob(const CupsQueue& queue);

} // namespace miravelt
