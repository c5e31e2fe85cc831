#pragma once
// The BIOS keyboard buffer of TIPC 16-bit key codes: a character in the low
// byte, or a key number in the high byte.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace miravelt {

class KeyboardBuffer {
  public:
    static constexpr std::size_t Capacity = 32;

    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }
    // A full buffer drops the code, as the BIOS does.
    bool put(uint16_t code);
    uint16_t peek() const { return codes_.front(); }
    uint16_t take();
    void flush() { codes_.clear(); }

  private:
    std::deque<uint16_t> codes_;
};

} // namespace miravelt
