#include "Model/Actions/QLAnimatedAction.h"

namespace quillon {

QLAnimatedAction::QLAnimatedAction(const engine::ValueMap& map) { initWithValueMap(map); }

QLAnimatedAction::~QLAnimatedAction() { QLAnimatedAction::setup(); }

void QLAnimatedAction::cleanup() {
    QLNodeAction::cleanup();
    setup();
}

void QLAnimatedAction::setup() {
    QLNodeAction::setup();
    timed_ = {};
}

} // namespace quillon
