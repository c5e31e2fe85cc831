#pragma once
// The five-byte packet of a Mouse Systems serial mouse:
//
//   byte 1  1000 0LMR  start byte; a button bit is 0 while that button is held down
//   byte 2  horizontal motion, signed, positive to the right
//   byte 3  vertical motion, signed, positive upwards
//   byte 4  horizontal motion since byte 2
//   byte 5  vertical motion since byte 3
//
// One count is one screen pixel across; two counts are one pixel up or down.

#include <cstdint>

namespace miravelt {

inline constexpr int MousePacketBytes = 5;
inline constexpr uint8_t PacketStartMask = 0xF8;
inline constexpr uint8_t PacketStartBits = 0x80;
inline constexpr uint8_t LeftButtonBit = 0x04;
inline constexpr uint8_t MiddleButtonBit = 0x02;
inline constexpr uint8_t RightButtonBit = 0x01;
// A start byte with every button up.
inline constexpr uint8_t NoButtonStatus = PacketStartBits | LeftButtonBit | MiddleButtonBit | RightButtonBit;

constexpr bool isPacketStart(uint8_t b) { return (b & PacketStartMask) == PacketStartBits; }
constexpr bool leftDown(uint8_t status) { return !(status & LeftButtonBit); }
constexpr bool middleDown(uint8_t status) { return !(status & MiddleButtonBit); }
constexpr bool rightDown(uint8_t status) { return !(status & RightButtonBit); }

} // namespace miravelt
