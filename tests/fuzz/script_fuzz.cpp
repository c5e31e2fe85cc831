// The headless script reader on any text: it refuses or accepts within its
// limits, and its messages stay short and printable.

#include "fuzz_support.h"
#include "hosts/headless/script.h"

#include <string_view>

using namespace miravelt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript parsed = parseScript(text);
    // A refusal hands back no items, not even those read before the bad line. The line number
    // counts from 1, and the message has to stay within printable ASCII, 0x20 to 0x7E, whatever
    // bytes the input held.
    if (parsed.error) {
        FUZZ_CHECK(parsed.items.empty());
        FUZZ_CHECK(parsed.error->line >= 1);
        FUZZ_CHECK(parsed.error->message.size() <= 400);
        for (char c : parsed.error->message) FUZZ_CHECK(c >= 0x20 && c <= 0x7E);
        return 0;
    }
    FUZZ_CHECK(parsed.items.size() <= MaxScriptItems);
    // Repeat counts weigh in full here: a key item with count 3 followed by a dump makes 4 events.
    // The item limit alone would not bound this, since one short item can stand for many events,
    // so the sum has its own check.
    uint64_t events = 0;
    for (const ScriptItem& item : parsed.items) {
        if (const auto* k = std::get_if<ScriptKey>(&item))
            events += k->count;
        else if (const auto* t = std::get_if<ScriptTypeahead>(&item))
            events += t->count;
        else
            ++events;
        if (const auto* d = std::get_if<ScriptDump>(&item))
            FUZZ_CHECK(!d->path.empty() && d->path.size() <= MaxScriptPathBytes);
    }
    FUZZ_CHECK(events <= MaxScriptEvents);
    return 0;
}
