/*
 * Returns a trigger to its default state through the same setup on cleanup and on destruction.
 */
#include "Input/QLTrigger.h"

namespace quillon {

QLTrigger::QLTrigger(const engine::ValueMap& map) { initWithValueMap(map); }

QLTrigger::~QLTrigger() { QLTrigger::setup(); }

void QLTrigger::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLTrigger::setup() {
    QLArchive::setup();
    trigger_ = {};
}

} // namespace quillon
