/*
 * Builds the icon bar image once every member is initialised.
 */
#include "core/context.h"

#include "core/menu_strip.h"

namespace miravelt {

Context::Context(Machine& m) : machine(m), display(m.display) { buildIconBarImage(*this); }

} // namespace miravelt
