#pragma once
// The soak's input: seeded random sessions of keys, typed characters, mouse
// bursts (whole and broken) and typed-ahead keys, as headless scripts, each
// with a starting picture. A seed and a session number give the same session
// on every machine.

#include <cstdint>
#include <string>
#include <vector>

namespace miravelt::soak {

// SplitMix64: small, fast, and the same everywhere (unlike the standard
// library's distributions).
class SoakRandom {
  public:
    explicit SoakRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // 0 to n - 1.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }

  private:
    uint64_t state_;
};

struct SoakSession {
    std::string script; // without the program's end
    uint64_t events = 0;
    std::vector<uint8_t> picture; // the display file to start on
};

// Session `index` of the soak with this seed, about `events` events long.
SoakSession soakSession(uint64_t seed, uint64_t index, uint64_t events);

// The lengths of the sessions that make up a soak of `events` events.
std::vector<uint64_t> soakSessionLengths(uint64_t seed, uint64_t events);

} // namespace miravelt::soak
