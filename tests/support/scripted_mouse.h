#pragma once
// A host that hands the machine one mouse packet each time the program waits,
// so that a button can be held over several passes of point input; once the
// packets are used up the run ends.

#include "platform/machine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace miravelt::test {

class ScriptedMouse final : public InputHost {
  public:
    using Packet = std::array<uint8_t, 5>;
    explicit ScriptedMouse(std::vector<Packet> packets) : packets_(std::move(packets)) {}

    void waitForInput(Machine& machine) override {
        if (next_ >= packets_.size()) {
            machine.requestShutdown();
            return;
        }
        const Packet& p = packets_[next_++];
        machine.serial.receive(1, std::vector<uint8_t>(p.begin(), p.end()));
    }
    void pollInput(Machine&) override {}

  private:
    std::vector<Packet> packets_;
    std::size_t next_ = 0;
};

} // namespace miravelt::test
