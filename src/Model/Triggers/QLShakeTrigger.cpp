/*
 * Fires on alternate strong accelerometer samples. Placing connects the listener, each sample
 * passes through onAcceleration(), and skipNextSample_ carries the alternation from one strong
 * sample to the next until setup() clears it.
 */
#include "Model/Triggers/QLShakeTrigger.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Event.h"
#include "Model/Triggers/TriggerListening.h"

#include <cmath>

namespace quillon {

QLShakeTrigger::QLShakeTrigger(RunningBook& book, const engine::ValueMap& map) : QLShakeTrigger(book) {
    initWithValueMap(map);
}

QLShakeTrigger::~QLShakeTrigger() { QLShakeTrigger::setup(); }

void QLShakeTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLShakeTrigger::setup() {
    QLTrigger::setup();
    skipNextSample_ = false;
}

void QLShakeTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    listenToAccelerometer(*this, listener_, node);
}

void QLShakeTrigger::onAcceleration(const engine::Acceleration& acceleration, engine::Event*) {
    // The absolute value makes -2.5 g count like 2.5 g; exactly 2.0 g is not beyond.
    const auto beyond = [](double g) { return std::fabs(g) > shakeThreshold; };
    if (!beyond(acceleration.x) && !beyond(acceleration.y) && !beyond(acceleration.z)) return;
    engine::log("%s, x: %.2f; y: %.2f; z: %.2f; timestamp: %.2f; ", __PRETTY_FUNCTION__, acceleration.x,
                acceleration.y, acceleration.z, acceleration.timestamp);
    // Weak samples have returned above and leave the flag alone: after 2.5, 0.3 and 2.4 g, the
    // third sample is the one swallowed.
    if (skipNextSample_) {
        skipNextSample_ = false;
        return;
    }
    // Set before fire(), so the alternation advances even when the firing rule refuses.
    skipNextSample_ = true;
    engine::log("%s shaked shaked...", __PRETTY_FUNCTION__);
    fire();
}

} // namespace quillon
