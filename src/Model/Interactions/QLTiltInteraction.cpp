/*
 * Turns accelerometer samples into a rotation of the object and into a threshold list that runs
 * once per excursion. Settings and the fired flag live together in tilt_, so reading a map or
 * calling setup() also ends the current excursion. Samples arrive once setOnNode() has registered
 * the listener, and each one first turns the object and then tests the threshold.
 */
#include "Model/Interactions/QLTiltInteraction.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Event.h"
#include "Model/Actions/QLActionTransform.h"
#include "Model/GuardedRead.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

#include <cmath>

namespace quillon {

QLTiltInteraction::QLTiltInteraction(RunningBook& book, const engine::ValueMap& map)
    : QLTiltInteraction(book) {
    initWithValueMap(map);
}

QLTiltInteraction::~QLTiltInteraction() { QLTiltInteraction::setup(); }

void QLTiltInteraction::cleanup() {
    QLInteraction::cleanup();
    setup();
}

void QLTiltInteraction::setup() {
    QLInteraction::setup();
    tilt_ = {};
}

bool QLTiltInteraction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLInteraction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // Clears the fired flag too, so a tilt that is still past the threshold fires again at the
        // next sample.
        tilt_ = {};
        tilt_.thresholdActions = readActions(map, "threshold_actions");
        readFloat(map, "threshold", tilt_.angularThreshold);
        readBool(map, "absolute", tilt_.absolute);
        readFloat(map, "multiplier", tilt_.multiplier);
    });
    if (!read) cleanup();
    return read;
}

void QLTiltInteraction::setOnNode(engine::Node& node) {
    QLInteraction::setOnNode(node);
    listenToAccelerometer(*this, listener_, node);
}

void QLTiltInteraction::onAcceleration(const engine::Acceleration& acceleration, engine::Event*) {
    const double angle = acceleration.x * 90.0;

    auto turn = std::make_shared<QLActionRotateTo>(book());
    turn->setDelay(0.0f);
    turn->setDuration(0.0f);
    turn->setTargetTag(0);
    turn->setAngle(static_cast<float>(tilt_.multiplier * angle));
    // The multiplier affects the turn alone: x = 0.6 is a tilt of 54 degrees, and with a
    // multiplier of 2 the object turns to 108 while the threshold is still compared with 54.
    runAlways({turn});

    const double threshold = tilt_.angularThreshold;
    // With absolute set, -54 passes a threshold of 45; without it, only the positive side does. A
    // tilt of exactly 45 is not past it.
    const bool past = tilt_.absolute ? std::fabs(angle) > std::fabs(threshold) : angle > threshold;
    if (!past) {
        tilt_.thresholdFired = false;
        return;
    }
    if (tilt_.thresholdFired) return;
    // Set before the list runs, so a sample handled while the actions are running does not start
    // them again.
    tilt_.thresholdFired = true;
    engine::log("%s threshold tilt fired...", __PRETTY_FUNCTION__);
    runAlways(tilt_.thresholdActions);
}

} // namespace quillon
