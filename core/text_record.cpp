/*
 * Sets the attribute latch, then stores the characters; writeTextRecord builds on writeText and
 * adds the return to Normal that writeText leaves to its caller.
 */
#include "core/text_record.h"

#include "core/context.h"

namespace miravelt {

void writeText(Context& ctx, int cell, uint8_t attribute, std::string_view text) {
    ctx.display.setAttributeLatch(attribute);
    ctx.display.storeText(cell, text.data(), static_cast<int>(text.size()));
}

void writeTextRecord(Context& ctx, const TextRecord& record, int cell) {
    writeText(ctx, cell, record.attribute, record.text);
    ctx.display.setAttributeLatch(attr::Normal);
}

} // namespace miravelt
