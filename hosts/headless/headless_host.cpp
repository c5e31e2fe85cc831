#include "hosts/headless/headless_host.h"

#include "core/program.h"
#include "platform/png_writer.h"
#include "platform/signal_watcher.h"

#include <cstdio>
#include <fstream>

namespace miravelt {

bool HeadlessHost::deliverTypeahead(Machine& machine, bool poll) {
    // Typed-ahead keys wait until everything before them has been read.
    if (!machine.keyboardBuffer().empty()) return false;
    if (next_ < items_.size())
        if (const auto* polls = std::get_if<ScriptPolls>(&items_[next_]); polls && poll) {
            if (++pollsSeen_ >= polls->count) {
                pollsSeen_ = 0;
                ++next_;
            }
            return false;
        }
    bool delivered = false;
    while (next_ < items_.size()) {
        const auto* typed = std::get_if<ScriptTypeahead>(&items_[next_]);
        if (!typed) break;
        machine.keyboardBuffer().put(typed->code);
        ++next_;
        delivered = true;
    }
    return delivered;
}

void HeadlessHost::pollInput(Machine& machine) { deliverTypeahead(machine, true); }

void HeadlessHost::writeOutput(Machine& machine, const ScriptItem& item) {
    bool ok = true;
    std::string path;
    if (const auto* dump = std::get_if<ScriptDump>(&item)) {
        path = dump->path;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const auto bytes = machine.display.bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ok = static_cast<bool>(out);
    } else if (const auto* shot = std::get_if<ScriptScreenshot>(&item)) {
        path = shot->path;
        const auto frame = renderScreen(machine.display.bytes());
        ok = writePng(path, frame, ScreenWidth, ScreenHeight);
    }
    if (!ok) {
        std::fprintf(stderr, "miravelt: cannot write %s\n", path.c_str());
        outputFailed_ = true;
    }
}

void HeadlessHost::waitForInput(Machine& machine) {
    while (next_ < items_.size()) {
        if (deliverTypeahead(machine, false)) return;
        const ScriptItem& item = items_[next_++];
        if (std::holds_alternative<ScriptPolls>(item)) {
            pollsSeen_ = 0; // the program waits: no long operation to hold it back for
            continue;
        }
        if (const auto* k = std::get_if<ScriptKey>(&item)) {
            machine.keyboardBuffer().put(k->code);
            return;
        }
        if (const auto* t = std::get_if<ScriptTypeahead>(&item)) {
            machine.keyboardBuffer().put(t->code);
            return;
        }
        if (const auto* m = std::get_if<ScriptMouse>(&item)) {
            // Lost while no mouse is installed on port 1.
            if (machine.serial.receive(1, m->bytes)) return;
            continue;
        }
        if (const auto* s = std::get_if<ScriptSerial>(&item)) {
            // Bytes of a host line come in script order too: the line is read
            // only here, and what it brings meanwhile waits in its inbox.
            SerialLines* lines = machine.serialLines();
            if (!lines) continue;
            const auto bytes = lines->waitAndTake(s->port, s->count);
            if (machine.shutdownRequested()) break;
            if (!bytes.empty() && machine.serial.receive(s->port, bytes)) return;
            continue;
        }
        writeOutput(machine, item);
    }
    machine.requestShutdown();
}

int runHeadless(Machine& machine, std::vector<ScriptItem> items, const ProgramStart& start) {
    HeadlessHost host(std::move(items));
    // SIGTERM and SIGHUP end the run as the end of the script does.
    SignalWatcher signals([&machine] { machine.requestShutdown(); });
    machine.attachHost(&host);
    const int status = runProgram(machine, start);
    machine.attachHost(nullptr);
    // A dump or screenshot that could not be written fails the run for whoever reads it.
    return status == 0 && host.outputFailed() ? 1 : status;
}

} // namespace miravelt
