#include "platform/machine.h"

#include <algorithm>
#include <cstdio>

namespace miravelt {

namespace {
std::span<uint8_t> chooseDisplay(MachineConfig& config, std::vector<uint8_t>& own) {
    if (config.displayBytes.size() >= DisplayMemoryBytes) return config.displayBytes;
    own.assign(DisplayMemoryBytes, 0);
    return own;
}
} // namespace

Machine::Machine(MachineConfig config)
    : display(chooseDisplay(config, ownDisplay_)), serial(config.fittedSerialPorts),
      memory(config.freeMemoryKilobytes), files(config.programDataFolder),
      textOutput_(std::move(config.textOutput)) {}

void Machine::clearTextScreen() { display.clearText(0x20, 0x0F); }

void Machine::clearGraphicsPlanes() {
    for (Plane p : AllPlanes) std::ranges::fill(display.planeBytes(p), uint8_t{0});
}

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

void Machine::printText(const std::string& text) {
    if (textOutput_) {
        textOutput_(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace miravelt
