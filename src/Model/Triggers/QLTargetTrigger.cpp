/*
 * Tests on each update whether the node has arrived at its target. setOnNode() reads "target" into
 * target_, updateOnLayer() asks reached() and compares the answer with the inside flag, and the
 * change from outside to inside calls fire(). Tag, position and scale are tried in that order, and
 * the first that is set decides.
 */
#include "Model/Triggers/QLTargetTrigger.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/PointMap.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <cmath>

namespace quillon {

namespace {

// This and noScale must equal the defaults in TargetFields, because reached() detects an unset
// target by exact comparison.
constexpr float noPosition = -100000.0f;
constexpr float noScale = 100000.0f;
constexpr float farAway = 100000.0f;

// A point map of a book: "x" and "y", 0 when missing, and "xy" for both.
engine::Vec2 pointOf(const engine::Value& value) {
    engine::Vec2 point;
    readPointMap(parseValueMap(value), point, XyReading::Once);
    return point;
}

} // namespace

QLTargetTrigger::QLTargetTrigger(RunningBook& book, const engine::ValueMap& map) : QLTargetTrigger(book) {
    initWithValueMap(map);
}

QLTargetTrigger::~QLTargetTrigger() { QLTargetTrigger::setup(); }

void QLTargetTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLTargetTrigger::setup() {
    QLTrigger::setup();
    target_ = {};
}

void QLTargetTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    // Reset before the lookup, so a map without "target" drops the previous target. It also clears
    // inside: a node placed while at its target counts as arriving again.
    target_ = {};
    const engine::ValueMap& map = trigger_.triggerMap;
    const auto target = map.find("target");
    if (target == map.end()) return;
    guardedRead(__PRETTY_FUNCTION__, [&] {
        const engine::ValueMap keys = parseValueMap(target->second);
        readInt(keys, "tag", target_.targetTag);
        if (const auto position = keys.find("position"); position != keys.end())
            target_.targetPosition = book().getAbsolutePosition(pointOf(position->second), false);
        if (const auto scale = keys.find("scale"); scale != keys.end())
            target_.targetScale = pointOf(scale->second);
        readFloat(keys, "radius", target_.targetRadius);
    });
}

bool QLTargetTrigger::reached(engine::Layer& layer, const engine::Node& node) const {
    const float radius = getTargetRadius();
    float distance = farAway;
    // A tag whose child is absent does not fall back to the position or scale: the distance stays
    // at farAway.
    if (target_.targetTag != 0) {
        if (const auto child = layer.getChildByTag(target_.targetTag))
            distance = child->getPosition().distance(node.getPosition());
    } else if (target_.targetPosition.x != noPosition && target_.targetPosition.y != noPosition) {
        distance = target_.targetPosition.distance(node.getPosition());
    } else if (target_.targetScale.x != noScale && target_.targetScale.y != noScale) {
        // Both axes must be within the radius: with a target of 1.5 and a radius of 0.05, a scale
        // of 1.46 matches and 1.4 does not.
        return radius > std::fabs(node.getScaleX() - target_.targetScale.x) &&
               radius > std::fabs(node.getScaleY() - target_.targetScale.y);
    }
    // The default radius of 0.05 on a stage 768 points high means nearer than 38.4 points.
    return distance < radius * book().getBookSize().height;
}

void QLTargetTrigger::updateOnLayer(engine::Layer& layer, const QLSecondDuration&) {
    const auto node = getNode();
    if (!node) return;
    if (!reached(layer, *node)) {
        target_.inside = false;
        return;
    }
    if (target_.inside) return;
    // Set before fire(), so a refused firing uses up the arrival; the node has to leave and return
    // for another attempt.
    target_.inside = true;
    engine::log("%s target trigger fired...", __PRETTY_FUNCTION__);
    fire();
}

} // namespace quillon
