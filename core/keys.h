#pragma once
// TIPC key codes: a character key gives its character in the low byte, other
// keys a key number in the high byte. 0000h stands for a mouse packet.

#include <cstdint>

namespace miravelt::key {

inline constexpr uint16_t MousePacket = 0x0000;
inline constexpr uint16_t Backspace = 0x0008;
inline constexpr uint16_t Enter = 0x000D;
inline constexpr uint16_t Esc = 0x001B;
inline constexpr uint16_t Space = 0x0020;
inline constexpr uint16_t Right = 0x4D00;
inline constexpr uint16_t Left = 0x4B00;
inline constexpr uint16_t Up = 0x4800;
inline constexpr uint16_t Down = 0x5000;
inline constexpr uint16_t FineRight = 0x8A00;
inline constexpr uint16_t FineLeft = 0x8B00;
inline constexpr uint16_t FineUp = 0x8800;
inline constexpr uint16_t FineDown = 0x8900;
inline constexpr uint16_t AltRight = 0x4E00;
inline constexpr uint16_t AltLeft = 0x4C00;
inline constexpr uint16_t AltUp = 0x4900;
inline constexpr uint16_t AltDown = 0x5100;
inline constexpr uint16_t Home = 0x4700;
inline constexpr uint16_t Insert = 0x5200;
inline constexpr uint16_t F1 = 0x3B00;
inline constexpr uint16_t AngleUp = 0x8400;
inline constexpr uint16_t AngleDown = 0x7600;
// No TIPC key gives this code: a host puts it for a step through the
// picture's history, only while the program waits between commands.
inline constexpr uint16_t HistoryStep = 0xFE00;

} // namespace miravelt::key
