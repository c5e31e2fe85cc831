// fuzz options: -max_len=22000
//
// The help file on any content: opened as the program opens it (from the
// current directory of drive C:), each of the fourteen pages shows, while it
// waits for a key, the file's lines of its topic (blanks for what the file
// does not hold) with the picture hidden, and after the key the picture is
// shown again exactly as it was.

#include "display/palette.h"
#include "fuzz_support.h"
#include "output/help_pages.h"

#include <cstring>
#include <vector>

using namespace miravelt;

namespace {

// At each wait: the page of the topic on the screen, then a key.
class PageCheck : public InputHost {
  public:
    explicit PageCheck(std::span<const uint8_t> file) : file_(file) {}
    int topic = 0;
    int waits = 0;

    void waitForInput(Machine& machine) override {
        ++waits;
        FUZZ_CHECK(showsPage(machine.display));
        machine.keyboardBuffer().put(topic % 2 ? 0x000D : 0x001B);
    }
    void pollInput(Machine&) override {}

  private:
    // The topic's lines of the file on the text screen, blank after them and where the file ends,
    // and the picture hidden.
    FUZZ_CHECKER bool showsPage(const DisplayMemory& display) const {
        const HelpTopic& t = HelpTopicTable[static_cast<std::size_t>(topic - 1)];
        for (PaletteGun gun : {PaletteGun::Blue, PaletteGun::Red, PaletteGun::Green})
            if (display.palette(gun) != 0) return false;
        for (int row = 0; row < TextRows; ++row)
            for (int column = 0; column < TextColumns; ++column) {
                const std::size_t at = static_cast<std::size_t>(t.firstLine + row) * HelpLineBytes + column;
                const uint8_t want = row < t.lines && at < file_.size() ? file_[at] : ' ';
                const int cell = row * TextColumns + column;
                if (display.readChar(cell) != want || display.readAttribute(cell) != 0x0F) return false;
            }
        return true;
    }
    std::span<const uint8_t> file_;
};

// A picture in every byte of the planes, the text screen and the palette as the program shows a picture.
FUZZ_CHECKER std::vector<uint8_t> startingMemory() {
    std::vector<uint8_t> m(DisplayMemoryBytes, 0);
    for (std::size_t i = 0; i < TextCharsOffset; ++i) m[i] = static_cast<uint8_t>(i * 5 + i / 92);
    DisplayMemory display(m);
    display.clearText(' ', 0x0F);
    setPalette(display, NormalPalette);
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::vector<uint8_t> start = startingMemory();
    static std::vector<uint8_t> memory(DisplayMemoryBytes);
    std::memcpy(memory.data(), start.data(), DisplayMemoryBytes);
    fuzz::FileContext fresh(memory);
    fresh.putFile("MIRAVELT.HLP", data, size);
    Context& ctx = fresh.ctx;
    ctx.help.fileHandle = fresh.machine.files.openProgramFile("MIRAVELT.HLP");
    FUZZ_CHECK(ctx.help.fileHandle != 0);
    PageCheck host({data, size});
    fresh.machine.attachHost(&host);

    for (int topic = 1; topic <= HelpTopics; ++topic) {
        host.topic = topic;
        showHelpTopic(ctx, topic);
        FUZZ_CHECK(host.waits == topic);
        // The picture shown again, the text screen blank.
        FUZZ_CHECK(memory == start);
    }
    fresh.machine.attachHost(nullptr);
    fresh.machine.files.close(ctx.help.fileHandle);
    return 0;
}
