#pragma once
// A whole session as bytes, for the session fuzz target and the seeds the
// soak makes for it. The first byte picks the starting picture; then each
// item is a kind byte and what it needs:
//
//   00h-5Fh   a key of SessionKeys
//   60h-7Fh   a key by its code: two bytes, low first
//   80h-BFh   (kind & 3Fh) + 1 bytes arriving together on mouse port 1
//   C0h-CFh   the window pointer: a motion right, a motion up (signed bytes)
//             and the buttons (bit 0 left, 1 middle, 2 right) as its packets
//   D0h-DFh   (kind & 0Fh) + 1 bytes of the host line behind serial port 2
//   E0h-EFh   polls: the next (byte + 1) looks without a wait find nothing
//   F0h-FFh   a typed-ahead key of SessionKeys (one byte)
//
// Bytes the items run out in the middle of are dropped. The items are the
// headless script's, so the session runs through the headless host itself.

#include "hosts/headless/script.h"
#include "platform/serial/mouse_packets.h"
#include "platform/video/display_memory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace miravelt::fuzz {

// Every key name of the script, the letters, the digits and a few others.
inline const std::vector<uint16_t>& sessionKeys() {
    static const std::vector<uint16_t> keys = [] {
        std::vector<uint16_t> k;
        for (std::string_view name : scriptKeyNames()) k.push_back(*keyCodeOfName(name));
        for (char c = 'A'; c <= 'Z'; ++c) k.push_back(static_cast<uint16_t>(c));
        for (char c = '0'; c <= '9'; ++c) k.push_back(static_cast<uint16_t>(c));
        for (char c : std::string_view(".-+*/:\\,;=_")) k.push_back(static_cast<uint16_t>(c));
        return k;
    }();
    return keys;
}

inline constexpr int SessionSerialPort = 2;

enum class StartPicture : uint8_t { Black, Noise, Bands, Stripes };

// The display memory a session starts on: the header byte's low two bits
// choose the kind, the rest seeds it.
inline std::vector<uint8_t> sessionPicture(uint8_t header) {
    std::vector<uint8_t> display(DisplayMemoryBytes, 0);
    const auto kind = static_cast<StartPicture>(header & 3);
    uint32_t state = 0x9E3779B9u * (header | 1u);
    for (std::size_t p = 0; p < std::size(AllPlanes); ++p)
        for (int i = 0; i < CanvasBytes; ++i) {
            uint8_t& b = display[p * PlaneWindowBytes + static_cast<std::size_t>(i)];
            switch (kind) {
            case StartPicture::Black:
                break;
            case StartPicture::Noise:
                state = state * 1664525u + 1013904223u;
                b = static_cast<uint8_t>(state >> 24);
                break;
            case StartPicture::Bands:
                b = ((static_cast<std::size_t>(i / RowBytes / 25) + p) % 3 == 0) ? 0xFF : 0x00;
                break;
            case StartPicture::Stripes:
                b = static_cast<uint8_t>((static_cast<std::size_t>(i % RowBytes) * (p + 1) + (header >> 2u)) &
                                         0xFFu);
                break;
            }
        }
    return display;
}

struct DecodedSession {
    uint8_t header = 0;
    std::vector<ScriptItem> items;
    std::vector<uint8_t> serialBytes; // what the line behind port 2 brings, in order
};

inline DecodedSession decodeSession(std::span<const uint8_t> bytes) {
    DecodedSession s;
    std::size_t at = 0;
    auto have = [&](std::size_t n) { return bytes.size() - at >= n; };
    if (!have(1)) return s;
    s.header = bytes[at++];
    const auto& keys = sessionKeys();
    while (have(1) && s.items.size() < 20'000) {
        const uint8_t kind = bytes[at++];
        if (kind < 0x60) {
            s.items.push_back(ScriptKey{keys[kind % keys.size()]});
        } else if (kind < 0x80) {
            if (!have(2)) break;
            s.items.push_back(ScriptKey{static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8)});
            at += 2;
        } else if (kind < 0xC0) {
            const std::size_t n = (kind & 0x3Fu) + 1;
            if (!have(n)) break;
            s.items.push_back(ScriptMouse{{bytes.begin() + at, bytes.begin() + at + n}});
            at += n;
        } else if (kind < 0xD0) {
            if (!have(3)) break;
            const uint8_t b = bytes[at + 2];
            const MouseButtons buttons{(b & 1) != 0, (b & 2) != 0, (b & 4) != 0};
            s.items.push_back(ScriptMouse{encodeMouseMotion(static_cast<int8_t>(bytes[at]),
                                                            static_cast<int8_t>(bytes[at + 1]), buttons)});
            at += 3;
        } else if (kind < 0xE0) {
            const std::size_t n = (kind & 0x0Fu) + 1;
            if (!have(n)) break;
            s.serialBytes.insert(s.serialBytes.end(), bytes.begin() + at, bytes.begin() + at + n);
            s.items.push_back(ScriptSerial{SessionSerialPort, static_cast<uint16_t>(n)});
            at += n;
        } else if (kind < 0xF0) {
            if (!have(1)) break;
            s.items.push_back(ScriptPolls{bytes[at++] + 1});
        } else {
            if (!have(1)) break;
            s.items.push_back(ScriptTypeahead{keys[bytes[at++] % keys.size()]});
        }
    }
    return s;
}

// A script's items as session bytes (dumps, screenshots and kills are left
// out, serial lines become bytes of zero).
inline std::vector<uint8_t> encodeSession(uint8_t header, const std::vector<ScriptItem>& items) {
    std::vector<uint8_t> out{header};
    const auto& keys = sessionKeys();
    auto keyByte = [&](uint16_t code) -> int {
        const auto found = std::ranges::find(keys, code);
        return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
    };
    auto putKey = [&](uint16_t code) {
        if (const int k = keyByte(code); k >= 0 && k < 0x60) {
            out.push_back(static_cast<uint8_t>(k));
            return;
        }
        out.insert(out.end(), {0x60, static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)});
    };
    for (const ScriptItem& item : items) {
        if (const auto* key = std::get_if<ScriptKey>(&item)) {
            for (uint32_t i = 0; i < std::min<uint32_t>(key->count, 64); ++i) putKey(key->code);
        } else if (const auto* typed = std::get_if<ScriptTypeahead>(&item)) {
            const int k = keyByte(typed->code);
            for (uint32_t i = 0; k >= 0 && i < std::min<uint32_t>(typed->count, 64); ++i)
                out.insert(out.end(), {0xF0, static_cast<uint8_t>(k)});
        } else if (const auto* polls = std::get_if<ScriptPolls>(&item)) {
            out.insert(out.end(), {0xE0, static_cast<uint8_t>(std::clamp(polls->count, 1, 256) - 1)});
        } else if (const auto* mouse = std::get_if<ScriptMouse>(&item)) {
            for (std::size_t i = 0; i < mouse->bytes.size(); i += 64) {
                const std::size_t n = std::min<std::size_t>(64, mouse->bytes.size() - i);
                out.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
                out.insert(out.end(), mouse->bytes.begin() + static_cast<std::ptrdiff_t>(i),
                           mouse->bytes.begin() + static_cast<std::ptrdiff_t>(i + n));
            }
        } else if (const auto* serial = std::get_if<ScriptSerial>(&item)) {
            const std::size_t n = std::min<std::size_t>(serial->count, 16);
            out.push_back(static_cast<uint8_t>(0xD0 | (n - 1)));
            out.insert(out.end(), n, 0);
        }
    }
    return out;
}

} // namespace miravelt::fuzz
