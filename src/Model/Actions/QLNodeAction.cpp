#include "Model/Actions/QLNodeAction.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

namespace quillon {

QLNodeAction::QLNodeAction(const engine::ValueMap& map) {
    action_.actionMap = map;
    initWithValueMap(map);
}

QLNodeAction::~QLNodeAction() { QLNodeAction::setup(); }

void QLNodeAction::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLNodeAction::setup() {
    QLArchive::setup();
    action_ = {};
}

void QLNodeAction::setOnNode(engine::Node& node) { node_ = node.weak_from_this(); }

void QLNodeAction::runOnPage(QLPage*) { engine::log("%s", __PRETTY_FUNCTION__); }

void QLNodeAction::trackProperties(std::string, std::string) {}

} // namespace quillon
