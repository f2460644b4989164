/*
 * Turns a long press on a node into a firing of the trigger. Each placing reads the press settings
 * afresh, hands them to a new recognizer, and routes its report to the base's gesture handler.
 */
#include "Model/Triggers/QLHoldTrigger.h"

#include "Engine/Scene/Node.h"
#include "Input/LongPressGestureRecognizer.h"
#include "Model/GuardedRead.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLHoldTrigger::QLHoldTrigger(RunningBook& book, const engine::ValueMap& map) : QLHoldTrigger(book) {
    initWithValueMap(map);
}

QLHoldTrigger::~QLHoldTrigger() { QLHoldTrigger::setup(); }

void QLHoldTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLHoldTrigger::setup() {
    QLTrigger::setup();
    hold_ = {};
}

void QLHoldTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    // Back to 1 second and 20 points, so nothing from an earlier placing or a setter carries over.
    hold_ = {};
    const engine::ValueMap& map = trigger_.triggerMap;
    // Both keys are needed: without "duration" the tolerance is not read either.
    if (!map.empty()) {
        guardedRead(__PRETTY_FUNCTION__, [&] {
            // Stored before the tolerance is looked up: a map with a duration of 2 and no
            // tolerance gives 2 seconds and the default 20 points.
            hold_.duration = parseFloat(requireKey(map, "duration"));
            hold_.distanceTolerance = parseFloat(requireKey(map, "distance_tolerance"));
        });
    }

    auto recognizer = LongPressGestureRecognizer::create();
    if (!recognizer) return;
    recognizer->setCancelsTouchesInView(true);
    recognizer->allowableMovement = hold_.distanceTolerance;
    recognizer->setMinimumPressDuration(hold_.duration);
    recognizer->setTarget(callTrigger<QLTrigger>(*this, &QLTrigger::gestureHandler));
    placeRecognizer(book(), recognizer_, recognizer, node);
}

std::shared_ptr<LongPressGestureRecognizer> QLHoldTrigger::getRecognizer() const {
    // The cast relies on setOnNode, which places no other kind of recognizer in this field.
    return std::static_pointer_cast<LongPressGestureRecognizer>(recognizer_.lock());
}

} // namespace quillon
