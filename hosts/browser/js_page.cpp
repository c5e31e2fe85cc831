/*
 * Passes each call of the page interface to the script, handing memory over as addresses and
 * lengths that the script side turns into typed arrays on the WebAssembly heap. Waiting and
 * yielding suspend the C++ caller until the script's promise settles; the other calls run straight
 * through.
 */
#include "hosts/browser/js_page.h"

#include <emscripten.h>

namespace miravelt {

namespace {

// clang-format off
EM_JS(void, presentJs, (const uint8_t* rgba, const int32_t* rects, int count), {
    Module.page.present(rgba, HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
});
// subarray makes views, not copies: the page must copy whatever it wants to hold after the call,
// since the memory may change or the heap may grow.
EM_JS(void, keepJs, (const uint8_t* display, int displayBytes, const uint8_t* marks, int marksBytes), {
    Module.page.keep(HEAPU8.subarray(display, display + displayBytes), HEAPU8.subarray(marks, marks + marksBytes));
});
EM_ASYNC_JS(void, waitForEventJs, (double timeoutMs), {
    await Module.page.waitForEvent(timeoutMs);
});
EM_ASYNC_JS(void, yieldJs, (), {
    await Module.page.yieldTurn();
});
EM_JS(double, nowJs, (), {
    return performance.now();
});
// slice copies the bytes, so the page may hold them. The separate removed flag tells a removed
// file, passed as null, from an empty one, passed as an array of length 0.
EM_JS(void, fileChangedJs, (const char* name, const uint8_t* bytes, int count, int removed), {
    Module.page.fileChanged(UTF8ToString(name), removed ? null : HEAPU8.slice(bytes, bytes + count));
});
EM_JS(void, printedJs, (const uint8_t* bytes, int count, int complete), {
    Module.page.printed(HEAPU8.slice(bytes, bytes + count), !!complete);
});
// When kept is 0 there is no new state, and the script gets null in its place.
EM_JS(void, historyChangedJs, (double kept, const uint8_t* state, int count, double dropped, double position), {
    Module.page.historyChanged(kept, kept ? HEAPU8.slice(state, state + count) : null, dropped, position);
});
// clang-format on

} // namespace

void JsPage::present(std::span<const uint8_t> rgba, std::span<const ScreenRect> changed) {
    rects_.clear();
    // Four 32-bit numbers for each rectangle. The script divides the address by 4 to index HEAP32:
    // address 1000 with 3 rectangles is the range 250 up to 262.
    for (const ScreenRect& r : changed) rects_.insert(rects_.end(), {r.x, r.y, r.w, r.h});
    presentJs(rgba.data(), rects_.data(), static_cast<int>(changed.size()));
}

void JsPage::keep(std::span<const uint8_t> display, std::span<const uint8_t> marks) {
    keepJs(display.data(), static_cast<int>(display.size()), marks.data(), static_cast<int>(marks.size()));
}

void JsPage::waitForEvent(double timeoutMs) { waitForEventJs(timeoutMs); }
void JsPage::yield() { yieldJs(); }
double JsPage::nowMs() { return nowJs(); }

void JsPage::fileChanged(const std::string& name, const std::vector<uint8_t>* bytes) {
    fileChangedJs(name.c_str(), bytes ? bytes->data() : nullptr, bytes ? static_cast<int>(bytes->size()) : 0,
                  bytes ? 0 : 1);
}

void JsPage::printed(std::span<const uint8_t> bytes, bool complete) {
    printedJs(bytes.data(), static_cast<int>(bytes.size()), complete ? 1 : 0);
}

// State numbers go to the page's script as numbers: exact up to 2^53.
void JsPage::historyChanged(const HistoryChange& change) {
    historyChangedJs(static_cast<double>(change.kept), change.state.data(),
                     static_cast<int>(change.state.size()), static_cast<double>(change.dropped),
                     static_cast<double>(change.position));
}

} // namespace miravelt
