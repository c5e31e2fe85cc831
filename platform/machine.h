#pragma once
// The emulated TIPC as the program sees it: display memory, the BIOS video and
// keyboard services, the serial ports, DOS memory, files and text output.
// A host (the window or the script runner) supplies input and shows the screen.

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_memory.h"
#include "platform/keyboard/keyboard.h"
#include "platform/printer/printer_port.h"
#include "platform/serial/host_serial_lines.h"
#include "platform/serial/serial_ports.h"
#include "platform/video/display_memory.h"
#include "platform/video/marks_record.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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
    // A mouse packet has begun, and the rest of it must come within `time`
    // by the host's clock. A host whose input follows a script rather than a
    // clock has nothing to note.
    virtual void beginPacketWait(std::chrono::milliseconds time) { (void)time; }
    // As waitForInput, but gives up when the packet's time is up: false when
    // it ran out before a byte reached a serial vector. A host whose input
    // follows a script waits as waitForInput does.
    virtual bool waitForPacketRest(Machine& machine) {
        waitForInput(machine);
        return true;
    }

    // Of a tight loop of "is a key waiting?" (keyWaitingInTightLoop: a fill
    // asks between every two spans) only every pollStride()-th question
    // reaches pollInput: a host whose pumping costs more than a step of the
    // loop sets it above 1.
    int pollStride() const { return pollStride_; }

  protected:
    void setPollStride(int stride) { pollStride_ = stride < 1 ? 1 : stride; }

  private:
    int pollStride_ = 1;
};

struct MachineConfig {
    // Display memory to use; empty means a fresh all-zero memory of the machine's own.
    std::span<uint8_t> displayBytes{};
    // The record of the marks in the picture (the display file's side file);
    // empty means a fresh record of the machine's own.
    std::span<uint8_t> marksBytes{};
    uint32_t freeMemoryKilobytes = 640;
    // The folder where the installed program keeps its own files, or none.
    std::shared_ptr<HostFolder> programData{};
    // The host folder of each DOS drive (0 for A:); without one, C: is an
    // empty folder in memory.
    DosDrives::Roots drives{};
    uint16_t fittedSerialPorts = 0x0100; // port 1 only
    // Host lines behind serial ports, or none; they must outlive the machine.
    HostSerialLines* serialLines = nullptr;
    // Where DOS text output goes; standard output when empty.
    std::function<void(const std::string&)> textOutput{};
    // Opens each printout's destination; without one no printer is connected.
    PrinterSinkFactory printer{};
    // Where the printer's notices (files written, failures) go; standard error when empty.
    PrinterReport printerReport{};
    // Where reportProblem goes; standard error when empty.
    std::function<void(const std::string&)> problemOutput{};
};

inline constexpr uint16_t KeyEsc = 0x001B;

class Machine {
    // Declared first: the display and the marks record below may be built over them.
    std::vector<uint8_t> ownDisplay_;
    std::vector<uint8_t> ownMarks_;

  public:
    explicit Machine(MachineConfig config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void attachHost(InputHost* host) {
        host_ = host;
        pollCountdown_ = 1;
    }
    // The host lines behind the serial ports, or none.
    HostSerialLines* serialLines() const { return lines_; }

    DisplayMemory display;
    // What a run that ends without taking its marks away leaves the next one.
    MarksRecord marks;
    SerialPorts serial;
    DosMemory memory;
    DosDrives drives;
    DosFiles files;
    // The BIOS printer service (interrupt 4Bh), printer 0.
    PrinterPort printer;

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
    // The same for a loop whose steps take tens of nanoseconds: a key in the
    // buffer is seen at once, the host is asked only every pollStride()-th
    // time (a key typed meanwhile is seen a few microseconds later).
    bool keyWaitingInTightLoop() {
        if (keys_.empty() && host_ && !shutdown_ && --pollCountdown_ <= 0) {
            pollCountdown_ = host_->pollStride();
            host_->pollInput(*this);
        }
        return !keys_.empty() || shutdown_;
    }
    void flushKeys();           // 03h
    bool putKey(uint16_t code); // 05h
    KeyboardBuffer& keyboardBuffer() { return keys_; }

    // Blocks until a key is waiting or a serial byte arrived (the program's idle wait).
    void waitForInput();

    // A mouse packet has begun and the rest of it is awaited. From real-time
    // input (the window, a host line) the rest must come within about 100 ms,
    // so that a packet cut short on the line never holds the program up; a
    // script goes on with its lines meanwhile.
    static constexpr std::chrono::milliseconds PacketRestTime{100};
    void beginPacketWait();
    // Waits for more input; false once the packet's time is up or the run is to end.
    bool waitForPacketRest();

    // DOS text output (function 09h).
    void printText(const std::string& text);
    // A problem of the host set-up, told to whoever started the program
    // (standard error), not on the machine's screen.
    void reportProblem(const std::string& text);

    // The run is to end (window closed, signal, script used up). From then on
    // the keyboard holds an endless supply of Esc so that every dialogue is left.
    void requestShutdown();
    bool shutdownRequested() const { return shutdown_; }

  private:
    bool printerGivenUp();
    std::function<void(const std::string&)> textOutput_;
    std::function<void(const std::string&)> problemOutput_;
    InputHost* host_ = nullptr;
    HostSerialLines* lines_ = nullptr;
    int pollCountdown_ = 1;
    KeyboardBuffer keys_;
    std::atomic<bool> shutdown_{false};
};

} // namespace miravelt
