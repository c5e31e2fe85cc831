/*
 * Queues key codes in arrival order; take() and peek() need a buffer that is not empty().
 */
#include "platform/keyboard/keyboard.h"

namespace miravelt {

bool KeyboardBuffer::put(uint16_t code) {
    if (codes_.size() >= Capacity) return false;
    codes_.push_back(code);
    return true;
}

uint16_t KeyboardBuffer::take() {
    uint16_t code = codes_.front();
    codes_.pop_front();
    return code;
}

} // namespace miravelt
