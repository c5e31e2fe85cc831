#include "hosts/headless/headless_host.h"

#include "app/picture_history.h"
#include "app/program.h"
#include "platform/host/png_writer.h"
#include "platform/host/signal_watcher.h"

#include <cstdio>

namespace miravelt {

uint16_t HeadlessHost::takePress(uint32_t count, uint16_t code) {
    if (++pressesTaken_ >= count) {
        pressesTaken_ = 0;
        ++next_;
    }
    return code;
}

bool HeadlessHost::deliverTypeahead(Machine& machine, bool poll) {
    // Typed-ahead keys wait until everything before them has been read.
    if (!machine.keyboardBuffer().empty()) return false;
    if (next_ < items_.size()) {
        if (const auto* polls = std::get_if<ScriptPolls>(&items_[next_]); polls && poll) {
            if (++pollsSeen_ >= polls->count) {
                pollsSeen_ = 0;
                ++next_;
            }
            return false;
        }
        // A kill right after a polls line comes at the next look: in the
        // middle of the operation that looks (a fill, a printout).
        if (poll && next_ > 0 && std::holds_alternative<ScriptKill>(items_[next_]) &&
            std::holds_alternative<ScriptPolls>(items_[next_ - 1]))
            killThisProcess();
    }
    bool delivered = false;
    while (next_ < items_.size()) {
        const auto* typed = std::get_if<ScriptTypeahead>(&items_[next_]);
        if (!typed) break;
        // Keys beyond the buffer's room are lost, as when typing too far ahead.
        for (uint32_t i = pressesTaken_; i < typed->count && machine.keyboardBuffer().put(typed->code); ++i) {
        }
        pressesTaken_ = 0;
        ++next_;
        delivered = true;
    }
    return delivered;
}

void HeadlessHost::pollInput(Machine& machine) { deliverTypeahead(machine, true); }

void HeadlessHost::writeOutput(Machine& machine, const ScriptItem& item) {
    const bool isDump = std::holds_alternative<ScriptDump>(item);
    const std::string& path =
        isDump ? std::get<ScriptDump>(item).path : std::get<ScriptScreenshot>(item).path;
    std::string error;
    bool ok = false;
    const std::optional<FileIdentity> target = identityOf(path);
    if (options_.displayFile && target == options_.displayFile) {
        // Writing it would put the memory in use over itself.
        error = "it is the display file of this run";
    } else if (options_.marksFile && target == options_.marksFile) {
        error = "it is the marks file of this run";
    } else if (isDump) {
        ok = writeFileReplacing(path, machine.display.bytes(), error);
    } else {
        const auto frame = renderScreen(machine.display.bytes());
        ok = writePng(path, frame, ScreenWidth, ScreenHeight, error);
    }
    if (!ok) {
        std::fprintf(stderr, "miravelt: cannot write %s %s: %s\n", isDump ? "dump" : "screenshot",
                     quotedExcerpt(path).c_str(), error.c_str());
        outputFailed_ = true;
    }
}

void HeadlessHost::waitForInput(Machine& machine) {
    while (next_ < items_.size()) {
        if (deliverTypeahead(machine, false)) return;
        const ScriptItem& item = items_[next_];
        if (const auto* k = std::get_if<ScriptKey>(&item)) {
            machine.keyboardBuffer().put(takePress(k->count, k->code));
            return;
        }
        if (const auto* t = std::get_if<ScriptTypeahead>(&item)) {
            machine.keyboardBuffer().put(takePress(t->count, t->code));
            return;
        }
        ++next_;
        if (std::holds_alternative<ScriptPolls>(item)) {
            pollsSeen_ = 0; // the program waits: no long operation to hold it back for
            continue;
        }
        if (const auto* m = std::get_if<ScriptMouse>(&item)) {
            // Lost while no mouse is installed on port 1.
            if (machine.serial.receive(1, m->bytes)) return;
            continue;
        }
        if (const auto* s = std::get_if<ScriptSerial>(&item)) {
            // Bytes of a host line come in script order too: the line is read
            // only here, and what it brings meanwhile waits in its inbox.
            HostSerialLines* lines = machine.serialLines();
            if (!lines) continue;
            const auto bytes = lines->waitAndTake(s->port, s->count);
            if (machine.shutdownRequested()) break;
            if (!bytes.empty() && machine.serial.receive(s->port, bytes)) return;
            continue;
        }
        if (const auto* h = std::get_if<ScriptHistory>(&item)) {
            // Skipped unless the program waits between commands; each step asked is one wait.
            const bool taken = history_ && history_->request(machine, h->step);
            if (++pressesTaken_ < h->count)
                --next_;
            else
                pressesTaken_ = 0;
            if (taken) return;
            continue;
        }
        if (std::holds_alternative<ScriptKill>(item)) {
            if (keysUnread(machine)) {
                --next_;
                return;
            }
            killThisProcess();
        }
        writeOutput(machine, item);
    }
    if (keysUnread(machine)) return;
    machine.requestShutdown();
}

// The run ends (by its kill or the end of the script) only once every key the
// script gave has been read, so that a kill and a clean end come at the same
// point. Keys are left unread only by the wait for the rest of a mouse
// packet, which then ends as if its time had run out.
bool HeadlessHost::keysUnread(Machine& machine) {
    if (machine.keyboardBuffer().empty()) return false;
    packetGivenUp_ = true;
    return true;
}

bool HeadlessHost::waitForPacketRest(Machine& machine) {
    packetGivenUp_ = false;
    waitForInput(machine);
    const bool givenUp = packetGivenUp_;
    packetGivenUp_ = false;
    return !givenUp;
}

int runHeadless(Machine& machine, std::vector<ScriptItem> items, const ProgramStart& start,
                HeadlessOptions options) {
    HeadlessHost host(std::move(items), options, start.history);
    // SIGTERM and SIGHUP end the run as the end of the script does.
    SignalWatcher signals([&machine] { machine.requestShutdown(); });
    machine.attachHost(&host);
    const int status = runProgram(machine, start);
    machine.attachHost(nullptr);
    // A dump or screenshot that could not be written fails the run for whoever reads it.
    return status == 0 && host.outputFailed() ? 1 : status;
}

} // namespace miravelt
