/*
 * Holds the keys that all node actions share and the tracking of properties on a node. Reading
 * stores the whole map and resets the run settings; the delay, repeat, reverse and action tag are
 * taken from that stored map later, each time createFromActionMap runs. Tracking is separate: it
 * needs setOnNode first and then works on each updateOnLayer.
 */
#include "Model/Actions/QLNodeAction.h"

#include "Engine/Actions/ActionInterval.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Model/GuardedRead.h"
#include "Model/TrackList.h"
#include "Values/ValueReaders.h"

namespace quillon {

// Virtual calls made from a constructor stop at the class being built, so a derived kind has to
// start its own reading from its own constructor.
QLNodeAction::QLNodeAction(RunningBook& book, const engine::ValueMap& map) : book_(book) {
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
    // The action tag is kept outside this group, so the assignment does not reset it.
    action_ = {};
}

bool QLNodeAction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    action_.track.clear();
    readValueVector(map, "track", action_.track);
    action_.localPath = false;
    readBool(map, "local_path", action_.localPath);
    action_.actionMap = map;
    // Repeat and reverse only get their defaults here; their values from the map arrive with the
    // first run.
    action_.reverseAction = false;
    action_.repeatAction = 0;
    action_.easeMap.clear();
    readValueMap(map, "ease", action_.easeMap);
    // Only cleared at this level; the timed base reads "target_tag" after this call, so the order
    // matters.
    action_.targetTag = 0;
    return true;
}

void QLNodeAction::parseMainActionVariables() {
    // An action that its runner built itself keeps what was set on it.
    const engine::ValueMap& map = action_.actionMap;
    if (map.empty()) return;
    guardedRead(__PRETTY_FUNCTION__, [&] {
        readInt(map, "action_tag", actionTag_);
        // Reset before reading, so a map without "delay" does not keep an earlier one; the action
        // tag above has no such reset.
        action_.delay = 0.0f;
        readFloat(map, "delay", action_.delay);
        readInt(map, "repeat", action_.repeatAction);
        readBool(map, "reverse", action_.reverseAction);
    });
}

void QLNodeAction::runAction(engine::Layer* layer, engine::Node* node) { createFromActionMap(layer, node); }

// The node is held weakly, so tracking does not keep it alive.
void QLNodeAction::setOnNode(engine::Node& node) { node_ = node.weak_from_this(); }

void QLNodeAction::runOnPage(QLPage*) { engine::log("%s", __PRETTY_FUNCTION__); }

std::shared_ptr<engine::ActionInterval> QLNodeAction::createFromActionMap(engine::Layer*, engine::Node*) {
    parseMainActionVariables();
    return nullptr;
}

std::shared_ptr<engine::ActionInterval> QLNodeAction::createFromActionMap(QLPage*) {
    parseMainActionVariables();
    return nullptr;
}

// Adds no wrapping at this level, so delay, repeat and reverse have no effect unless a derived
// class applies them.
std::shared_ptr<engine::Action>
QLNodeAction::getPreppedAction(std::shared_ptr<engine::ActionInterval> action) {
    return action;
}

void QLNodeAction::updateOnLayer(engine::Layer&, const QLSecondDuration&) { trackProperties(); }

void QLNodeAction::trackProperties(std::string, std::string) {}

void QLNodeAction::trackProperties() {
    if (action_.track.empty() || node_.expired()) return;
    // The node is tested again through the first callback, because it may go while the entries are
    // being worked through.
    evaluateTrack(
        action_.track, [this] { return !node_.expired(); }, trackedValue,
        [this](std::string name, std::string value) { trackProperties(std::move(name), std::move(value)); });
}

// The first key found decides, in the order accessor, expression, variable. A source with
// "accessor", "tag" 5 and "expression" reads the property for tag 5 and ignores the expression;
// without the tag the accessor names a global property. With none of the three keys the result is
// empty.
std::string trackedValue(const engine::ValueMap& source) {
    if (const auto accessor = source.find("accessor"); accessor != source.end()) {
        const std::string name = parseString(accessor->second);
        if (const auto tag = source.find("tag"); tag != source.end())
            return getProperty(name, parseInt(tag->second));
        return getGlobalProperty(name);
    }
    if (const auto expression = source.find("expression"); expression != source.end())
        return parseExpression(parseString(expression->second));
    if (const auto variable = source.find("variable"); variable != source.end())
        return parseVariable(parseString(variable->second));
    return {};
}

} // namespace quillon
