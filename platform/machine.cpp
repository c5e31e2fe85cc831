/*
 * Joins the emulated devices to an optional host. A wait hands control to the host, which puts
 * codes into the key buffer or bytes onto the serial lines before it returns; with no host, the
 * wait requests shutdown instead. Once shutdown is requested, waits return at once and readKey()
 * gives Esc when the buffer is empty.
 */
#include "platform/machine.h"

#include "platform/memory/memory_folder.h"
#include "platform/user_message.h"

#include <algorithm>
#include <cstdio>

namespace miravelt {

namespace {
// A span shorter than DisplayMemoryBytes is passed over for zeroed memory in `own`, which must not
// be resized while the display uses it.
std::span<uint8_t> chooseDisplay(MachineConfig& config, std::vector<uint8_t>& own) {
    if (config.displayBytes.size() >= DisplayMemoryBytes) return config.displayBytes;
    own.assign(DisplayMemoryBytes, 0);
    return own;
}

std::span<uint8_t> chooseMarks(MachineConfig& config, std::vector<uint8_t>& own) {
    if (config.marksBytes.size() >= MarksRecordBytes) return config.marksBytes;
    own.assign(MarksRecordBytes, 0);
    initialiseMarksRecord(own, 0, 0);
    return own;
}

DosDrives::Roots withDriveC(DosDrives::Roots roots) {
    if (!roots[DriveC]) roots[DriveC] = std::make_shared<MemoryFolder>();
    return roots;
}
} // namespace

// The printer's callback holds `this`, so the machine must stay where it was built. It also reads
// host_ and shutdown_, which are initialised after the printer, so it must not be called during
// construction.
Machine::Machine(MachineConfig config)
    : display(chooseDisplay(config, ownDisplay_)), marks(chooseMarks(config, ownMarks_)),
      serial(config.fittedSerialPorts), memory(config.freeMemoryKilobytes),
      drives(withDriveC(std::move(config.drives))), files(drives, std::move(config.programData)),
      printer(std::move(config.printer), std::move(config.printerReport),
              [this] { return printerGivenUp(); }),
      textOutput_(std::move(config.textOutput)), problemOutput_(std::move(config.problemOutput)),
      lines_(config.serialLines) {}

void Machine::clearTextScreen() { display.clearText(0x20, 0x0F); }

void Machine::clearGraphicsPlanes() {
    for (Plane p : AllPlanes) {
        const auto bytes = display.planeBytes(p);
        std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    }
}

// The host may return for a serial byte alone, hence the loop. Codes still buffered at shutdown
// are handed out before the first Esc.
uint16_t Machine::readKey() {
    while (!keyWaiting()) waitForInput();
    if (keys_.empty()) return KeyEsc; // shutting down
    return keys_.take();
}

void Machine::flushKeys() { keys_.flush(); }

bool Machine::putKey(uint16_t code) { return keys_.put(code); }

void Machine::waitForInput() {
    if (shutdown_) return;
    if (!host_) {
        // Nothing can ever arrive: end the run rather than wait for ever.
        requestShutdown();
        return;
    }
    host_->waitForInput(*this);
}

bool Machine::printerGivenUp() {
    // While the printer is busy the host still gets its events (a closed
    // window, keys for the check after the band), and an end of the run gives it up.
    if (host_ && !shutdown_) host_->whilePrinterBusy(*this);
    // Read after the host call, since the host may have requested shutdown during it.
    return shutdown_;
}

void Machine::beginPacketWait() {
    if (host_) host_->beginPacketWait(PacketRestTime);
}

bool Machine::waitForPacketRest() {
    if (shutdown_) return false;
    if (!host_) {
        requestShutdown();
        return false;
    }
    // The host's default answer is true even if shutdown came during the wait, so the flag is
    // tested again.
    return host_->waitForPacketRest(*this) && !shutdown_;
}

void Machine::requestShutdown() {
    // Set before the interrupt, so that a wait it ends finds the shutdown already requested.
    shutdown_ = true;
    // A wait for a host line ends too.
    if (lines_) lines_->interrupt();
}

void Machine::printText(const std::string& text) {
    if (textOutput_) {
        textOutput_(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Machine::reportProblem(const std::string& text) {
    if (problemOutput_) {
        problemOutput_(text);
        return;
    }
    tellUser(text);
}

} // namespace miravelt
