/*
 * Turns a seed and a session number into a headless script and a picture to start on. The wanted
 * events are first cut into session lengths; each session then draws its picture and after it line
 * upon line until its length is reached. All draws of a session come from one generator, so
 * adding, dropping or moving a draw changes everything after it for the same seed.
 */
#include "soak/soak_script.h"

#include "hosts/headless/script.h"
#include "platform/video/display_memory.h"

#include <array>
#include <cstdio>

namespace miravelt::soak {

// The state only advances by a fixed odd step, wrapping at 64 bits; the mixing works on a copy and
// never flows back.
uint64_t SoakRandom::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

enum class Event {
    NamedKey,
    Letter,
    Digit,
    OtherCharacter,
    WholeMouse,
    BrokenMouse,
    Typeahead,
    Backout,
    Enter,
    HistoryStep
};

// A weight is a share of the sum of all weights, now 103, so HistoryStep comes up 3 times in 103.
struct Weighted {
    Event event;
    uint32_t weight;
};

// clang-format off
constexpr std::array<Weighted, 10> EventWeights = {{
    {Event::NamedKey, 34}, {Event::Letter, 16},      {Event::Digit, 8},
    {Event::OtherCharacter, 2}, {Event::WholeMouse, 14}, {Event::BrokenMouse, 6},
    {Event::Typeahead, 6}, {Event::Backout, 6},      {Event::Enter, 8},
    {Event::HistoryStep, 3},
}};
// clang-format on

Event pickEvent(SoakRandom& random) {
    uint32_t total = 0;
    for (const Weighted& w : EventWeights) total += w.weight;
    uint32_t roll = random.below(total);
    // Walks the table, taking off each weight passed. A roll of 55 becomes 21 after NamedKey and 5
    // after Letter, which is below 8, so it picks Digit.
    for (const Weighted& w : EventWeights) {
        if (roll < w.weight) return w.event;
        roll -= w.weight;
    }
    // Not reached, since the roll is below the total.
    return Event::Enter;
}

char letter(SoakRandom& random) {
    // Quit is kept rare, or most sessions would end early.
    for (;;) {
        const char c = static_cast<char>((random.below(2) ? 'a' : 'A') + random.below(26));
        // A drawn q or Q is kept once in 200 times and otherwise drawn again.
        if ((c != 'q' && c != 'Q') || random.below(200) == 0) return c;
    }
}

std::string hexByte(uint32_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value & 0xFF);
    return text;
}

// Small motions mostly, now and then a large one.
uint32_t motionByte(SoakRandom& random) {
    if (random.below(8) == 0) return random.below(256);
    // Gives -4 to 4 as a two's complement byte: a draw of 1 is -3, written as 0xFD.
    return static_cast<uint32_t>(static_cast<int>(random.below(9)) - 4) & 0xFF;
}

std::string mouseLine(SoakRandom& random, bool broken) {
    std::string line = "mouse";
    if (broken) {
        // One to nine bytes, about half the time opening with a valid first byte, so a burst can
        // stop short of a packet or run past one.
        const uint32_t count = 1 + random.below(9);
        for (uint32_t i = 0; i < count; ++i)
            line += " " + hexByte(i == 0 && random.below(2) ? 0x80 | random.below(8) : random.below(256));
        return line;
    }
    const uint32_t packets = 1 + random.below(3);
    for (uint32_t p = 0; p < packets; ++p) {
        // Mostly no button down; the buttons are 0 while held.
        const uint32_t buttons = random.below(3) == 0 ? random.below(8) : 7;
        // A packet is five bytes: this one with the top bit set, 0x87 when no button is down, and
        // four motions.
        line += " " + hexByte(0x80 | buttons);
        for (int i = 0; i < 4; ++i) line += " " + hexByte(motionByte(random));
    }
    return line;
}

// One line of script; adds the events it holds.
std::string eventLine(SoakRandom& random, const std::vector<std::string_view>& names, uint64_t& events) {
    // Repeated keys and typed-ahead keys count singly, while a mouse line counts as one event
    // however many packets it has.
    switch (pickEvent(random)) {
    case Event::NamedKey: {
        std::string line = "key " + std::string(names[random.below(static_cast<uint32_t>(names.size()))]);
        const uint32_t repeat = random.below(4) == 0 ? 2 + random.below(3) : 1;
        if (repeat > 1) line += "*" + std::to_string(repeat);
        events += repeat;
        return line;
    }
    case Event::Letter:
        ++events;
        return std::string("type ") + letter(random);
    case Event::Digit:
        ++events;
        return std::string("type ") + static_cast<char>('0' + random.below(10));
    case Event::OtherCharacter: {
        ++events;
        char c;
        // Draws from 0x21 to 0x7E, printable ASCII without the space, until it is neither digit
        // nor letter, as those have their own events.
        do c = static_cast<char>(0x21 + random.below(0x5E));
        while ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        return std::string("type ") + c;
    }
    case Event::WholeMouse:
        ++events;
        return mouseLine(random, false);
    case Event::BrokenMouse:
        ++events;
        return mouseLine(random, true);
    case Event::Typeahead: {
        std::string line = "typeahead";
        const uint32_t count = 1 + random.below(4);
        for (uint32_t i = 0; i < count; ++i) {
            // Either a key name or a character as four hex digits with a zero high byte, so a is
            // 0061.
            if (random.below(2))
                line += " " + std::string(names[random.below(static_cast<uint32_t>(names.size()))]);
            else
                line += " 00" + hexByte(static_cast<uint32_t>(letter(random)));
        }
        events += count;
        return line;
    }
    case Event::Backout: {
        const uint32_t count = 2 + random.below(3);
        events += count;
        return "key Esc*" + std::to_string(count);
    }
    case Event::Enter:
        ++events;
        return "key Enter";
    case Event::HistoryStep: {
        // Back more often than forward, so that both ends of the history are met.
        const uint32_t count = 1 + random.below(3);
        events += count;
        return std::string(random.below(3) ? "history back " : "history forward ") + std::to_string(count);
    }
    }
    return "key Enter";
}

std::vector<uint8_t> startingPicture(SoakRandom& random, uint64_t index) {
    std::vector<uint8_t> bytes(DisplayMemoryBytes, 0);
    // Going by the index gives any three sessions in a row all three kinds.
    switch (index % 3) {
    case 0: // all black, as a new display file
        break;
    case 1: // noise everywhere, the rows under the strip and the text too
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.next());
        break;
    default: // bands of colour, whose areas a fill can cover
        // Bands are 10, 17 and 24 runs of 92 bytes deep in the three planes, so they overlap in
        // changing combinations. In the first plane, byte 920 starts the first band of 0xFF.
        for (std::size_t p = 0; p < 3; ++p)
            for (std::size_t i = 0; i < PlaneWindowBytes; ++i)
                bytes[p * PlaneWindowBytes + i] = ((i / 92 / (10 + 7 * p)) & 1) ? 0xFF : 0x00;
        break;
    }
    return bytes;
}

} // namespace

std::vector<uint64_t> soakSessionLengths(uint64_t seed, uint64_t events) {
    SoakRandom random(seed);
    std::vector<uint64_t> lengths;
    for (uint64_t planned = 0; planned < events;) {
        // Draws 200 to 2999, but the last session takes just what is left, so the lengths add up
        // to exactly the events asked for.
        const uint64_t length = std::min<uint64_t>(200 + random.below(2800), events - planned);
        lengths.push_back(length);
        planned += length;
    }
    return lengths;
}

SoakSession soakSession(uint64_t seed, uint64_t index, uint64_t events) {
    // The + 1 keeps session 0 from running on the bare seed, whose sequence soakSessionLengths
    // already uses.
    SoakRandom random(seed ^ (0xD1B54A32D192ED03ull * (index + 1)));
    SoakSession session;
    session.picture = startingPicture(random, index);
    const auto names = scriptKeyNames();
    // The banner takes the first key.
    session.script = "key Enter\n";
    // Counts that Enter. The last line may overshoot: at 199 of 200, four Escs end at 203.
    session.events = 1;
    while (session.events < events) session.script += eventLine(random, names, session.events) + "\n";
    return session;
}

} // namespace miravelt::soak
