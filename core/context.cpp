/*
 * Builds a context over a machine and command table that must outlive it.
 */
#include "core/context.h"

#include "core/menu_strip.h"

namespace miravelt {

Context::Context(Machine& m, const CommandTable& table) : machine(m), display(m.display), commands(table) {
    buildIconBarImage(*this);
}

} // namespace miravelt
