/*
 * Checks a port against the configuration word and moves the mouse to it by copying that port's
 * table row into the mouse settings.
 */
#include "settings/mouse_port.h"

#include "core/context.h"
#include "core/mouse.h"

namespace miravelt {

bool serialPortInstalled(const Context& ctx, uint16_t port) {
    if (port < 1 || port > MousePortTable.size()) return false;
    return ctx.machine.serial.configurationWord() & MousePortTable[port - 1].equipmentBit;
}

bool switchMousePort(Context& ctx, uint16_t port) {
    if (!serialPortInstalled(ctx, port)) return false;
    // The old handler goes while the settings still describe its port; installMouse runs once they
    // describe the new one.
    removeMouse(ctx);
    const MousePortRow& row = MousePortTable[port - 1];
    MousePortSettings& settings = ctx.mouse.port;
    settings.port = port;
    settings.portBase = row.portBase;
    settings.interruptVector = row.interruptVector;
    settings.enableMask = row.enableMask;
    settings.disableBits = row.disableBits;
    installMouse(ctx);
    return true;
}

} // namespace miravelt
