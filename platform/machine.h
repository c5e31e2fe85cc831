#pragma once
// The emulated TIPC as the program sees it: display memory, the BIOS video and
// keyboard services, the serial ports, DOS memory, files and text output.
// A host (the window or the script runner) supplies input and shows the screen.

#include "platform/display_memory.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/keyboard.h"
#include "platform/serial_ports.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

class Machine;

// What a host does for the machine. Both calls may put codes into the keyboard
// buffer and bytes onto the serial lines.
class InputHost {
  public:
    virtual ~InputHost() = default;
    // Blocks until a key is in the buffer, a byte reached a serial vector, or
    // the run is to end.
    virtual void waitForInput(Machine& machine) = 0;
    // Delivers input that is already there, without waiting.
    virtual void pollInput(Machine& machine) = 0;
};

struct MachineConfig {
    // Display memory to use; empty means a fresh all-zero memory of the machine's own.
    std::span<uint8_t> displayBytes{};
    uint32_t freeMemoryKilobytes = 640;
    std::filesystem::path programDataFolder{};
    uint16_t fittedSerialPorts = 0x0100; // port 1 only
    // Where DOS text output goes; standard output when empty.
    std::function<void(const std::string&)> textOutput{};
};

inline constexpr uint16_t KeyEsc = 0x001B;

class Machine {
    // Declared first: the display below may be built over it.
    std::vector<uint8_t> ownDisplay_;

  public:
    explicit Machine(MachineConfig config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void attachHost(InputHost* host) { host_ = host; }

    DisplayMemory display;
    SerialPorts serial;
    DosMemory memory;
    DosFiles files;

    // BIOS video service (interrupt 49h).
    void clearTextScreen();     // 13h
    void clearGraphicsPlanes(); // 14h
    // The screen this machine shows has no text cursor and nothing after the
    // program ends, so these two services have nothing to keep.
    void setTextCursorShape(uint16_t) {} // 01h
    void endVideo(uint8_t) {}            // 16h

    // BIOS keyboard service (interrupt 4Ah).
    uint16_t readKey(); // 00h: waits for a key
    // 01h. Inline, since long operations ask between every two of their steps.
    bool keyWaiting() {
        if (keys_.empty() && host_ && !shutdown_) host_->pollInput(*this);
        return !keys_.empty() || shutdown_;
    }
    void flushKeys();           // 03h
    bool putKey(uint16_t code); // 05h
    KeyboardBuffer& keyboardBuffer() { return keys_; }

    // Blocks until a key is waiting or a serial byte arrived (the program's idle wait).
    void waitForInput();

    // DOS text output (function 09h).
    void printText(const std::string& text);

    // The run is to end (window closed, signal, script used up). From then on
    // the keyboard holds an endless supply of Esc so that every dialogue is left.
    void requestShutdown() { shutdown_ = true; }
    bool shutdownRequested() const { return shutdown_; }

  private:
    std::function<void(const std::string&)> textOutput_;
    InputHost* host_ = nullptr;
    KeyboardBuffer keys_;
    std::atomic<bool> shutdown_{false};
};

} // namespace miravelt
