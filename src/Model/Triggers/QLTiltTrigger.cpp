/*
 * Converts each accelerometer sample into a sideways angle and fires as it passes the threshold.
 * Reading fills tilt_, placing connects the listener, and onAcceleration() keeps the tilted flag
 * so that a lasting tilt gives one attempt.
 */
#include "Model/Triggers/QLTiltTrigger.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Event.h"
#include "Model/GuardedRead.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

#include <cmath>

namespace quillon {

QLTiltTrigger::QLTiltTrigger(RunningBook& book, const engine::ValueMap& map) : QLTiltTrigger(book) {
    initWithValueMap(map);
}

QLTiltTrigger::~QLTiltTrigger() { QLTiltTrigger::setup(); }

void QLTiltTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLTiltTrigger::setup() {
    QLTrigger::setup();
    tilt_ = {};
}

bool QLTiltTrigger::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLTrigger::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        tilt_ = {};
        readFloat(map, "threshold", tilt_.angularThreshold);
        readBool(map, "absolute", tilt_.absolute);
    });
    if (!read) cleanup();
    return read;
}

void QLTiltTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    listenToAccelerometer(*this, listener_, node);
}

void QLTiltTrigger::onAcceleration(const engine::Acceleration& acceleration, engine::Event*) {
    // The scale is linear: 0.5 g is 45 degrees, which is not past the default threshold, and 0.6 g
    // is 54, which is.
    const double angle = acceleration.x * 90.0;
    const double threshold = tilt_.angularThreshold;
    // With a threshold of -30, the signed test already holds for a level device at 0 degrees; the
    // absolute test needs more than 30 to either side.
    const bool past = tilt_.absolute ? std::fabs(angle) > std::fabs(threshold) : angle > threshold;
    if (!past) {
        tilt_.tilted = false;
        return;
    }
    if (tilt_.tilted) return;
    // Set before fire(), so a refused firing is not tried again with the next sample.
    tilt_.tilted = true;
    engine::log("%s tilt fired...", __PRETTY_FUNCTION__);
    fire();
}

} // namespace quillon
