#pragma once
// One page's program: its display memory and marks record (which the page
// fills from its storage before the start and keeps at every wait), drive C:
// and the program's data folder in memory, the printer, and the run.

#include "hosts/browser/kept_folder.h"
#include "hosts/browser/kept_history.h"
#include "hosts/browser/page_host.h"

#include "app/picture_history.h"
#include "app/program.h"
#include "platform/memory/memory_folder.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

class PageSession {
  public:
    explicit PageSession(Page& page);

    // Filled by the page before recover() and run().
    std::span<uint8_t> display() { return display_; }
    std::span<uint8_t> marks() { return marks_; }
    MemoryFolder& driveC() { return driveC_->memory(); }
    MemoryFolder& programData() { return data_; }
    KeptHistory& history() { return history_; }

    // Puts the picture back as a run that ended with marks on the screen left
    // it (a closed tab, a crash), before anything else sees the memory; a
    // record that cannot be this picture's is made afresh. Gives what the page
    // should say about it, or nothing.
    std::string recover();

    // Runs the program until Quit, with the picture's history; gives its exit status.
    int run(const ProgramStart& start);

    PageHost& host() { return host_; }
    // The machine while the program runs, or none.
    Machine* machine() { return machine_.get(); }

  private:
    Page& page_;
    PageHost host_;
    std::vector<uint8_t> display_;
    std::vector<uint8_t> marks_;
    std::shared_ptr<KeptFolder> driveC_;
    MemoryFolder data_;
    KeptHistory history_;
    PictureHistory pictureHistory_;
    std::unique_ptr<Machine> machine_;
};

} // namespace miravelt
