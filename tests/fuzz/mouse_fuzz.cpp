// The serial mouse's byte stream, mixed with keys, through the mouse queue
// into the readers that take packets: readInputEvent, point input on top of
// it, and waitKeyOrButton. The first byte picks the reader; the rest is what
// arrives each time the program waits (see FuzzHost).

#include "app/command_table.h"
#include "core/context.h"
#include "core/mouse.h"
#include "core/point_input.h"
#include "fuzz_support.h"

using namespace miravelt;

namespace {

void checkQueue(const MouseQueue& q) {
    FUZZ_CHECK(q.count <= MouseQueue::Capacity);
    FUZZ_CHECK(q.head < MouseQueue::Capacity && q.tail < MouseQueue::Capacity);
    FUZZ_CHECK((q.head + q.count) % MouseQueue::Capacity == q.tail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes bytes(data, size);
    const uint8_t reader = bytes.byte() % 3;
    Machine machine;
    fuzz::FuzzHost host(bytes);
    machine.attachHost(&host);
    Context ctx(machine, programCommands());
    ctx.mouse.port.port = 1;
    installMouse(ctx);
    while (!machine.shutdownRequested()) {
        switch (reader) {
        case 0: {
            // A key may be 0000h too, so only a status byte tells a packet.
            const InputEvent event = readInputEvent(ctx);
            if (event.status != NoButtonStatus) FUZZ_CHECK(event.code == 0 && isPacketStart(event.status));
            break;
        }
        case 1:
            pointInput(ctx);
            FUZZ_CHECK(ctx.input.cursor.x >= 0 && ctx.input.cursor.x <= 719);
            FUZZ_CHECK(ctx.input.cursor.y >= 0 && ctx.input.cursor.y <= 299);
            break;
        default:
            waitKeyOrButton(ctx);
            break;
        }
        checkQueue(ctx.mouse.queue);
    }
    removeMouse(ctx);
    machine.attachHost(nullptr);
    return 0;
}
