/*
 * Builds a tap recognizer from the stored trigger map. Reading waits until placing: the base keeps
 * the map, readTapKeys() turns it into tap_, and setOnNode() copies those limits into the
 * recognizer. Its report arrives in the base's gestureHandler(), which ends in fire().
 */
#include "Model/Triggers/QLTapTrigger.h"

#include "Engine/Scene/Node.h"
#include "Input/TapGestureRecognizer.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLTapTrigger::QLTapTrigger(RunningBook& book, const engine::ValueMap& map) : QLTapTrigger(book) {
    initWithValueMap(map);
}

QLTapTrigger::~QLTapTrigger() { QLTapTrigger::setup(); }

void QLTapTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLTapTrigger::setup() {
    QLTrigger::setup();
    tap_ = {};
}

void QLTapTrigger::readTapKeys() {
    // The count is carried across the reset, so a count of 2 from setTapCount() survives placing
    // with a map that lacks "tap_count"; limits given through the other setters do not.
    const int tapCount = tap_.tapCount;
    tap_ = {};
    tap_.tapCount = tapCount;
    const engine::ValueMap& map = trigger_.triggerMap;
    if (map.empty()) return;
    // Without "tap_count" the limits stay at their defaults and the count keeps its value.
    guardedRead(__PRETTY_FUNCTION__, [&] {
        tap_.tapCount = parseInt(requireKey(map, "tap_count"));
        readFloat(map, "max_duration", tap_.maxDuration);
        readFloat(map, "max_duration_between_taps", tap_.maxDurationBetweenTaps);
        readFloat(map, "max_distance", tap_.maxDistance);
        readFloat(map, "max_distance_between_taps", tap_.maxDistanceBetweenTaps);
    });
}

void QLTapTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    // Has to come before the recognizer is filled below, which takes its limits from tap_ by
    // value.
    readTapKeys();

    auto recognizer = TapGestureRecognizer::create();
    // The node and the actions are attached by now, so without a recognizer a direct fire() still
    // works.
    if (!recognizer) return;
    recognizer->setCancelsTouchesInView(true);
    // A negative count (also "all") becomes one that is never reached.
    recognizer->setNumberOfTapsRequired(static_cast<unsigned>(tap_.tapCount));
    recognizer->maxDistance = tap_.maxDistance;
    recognizer->maxDistanceBetweenTaps = tap_.maxDistanceBetweenTaps;
    recognizer->maxDuration = tap_.maxDuration;
    recognizer->maxDurationBetweenTaps = tap_.maxDurationBetweenTaps;
    recognizer->setTarget(callTrigger<QLTrigger>(*this, &QLTrigger::gestureHandler));
    placeRecognizer(book(), recognizer_, recognizer, node);
}

std::shared_ptr<TapGestureRecognizer> QLTapTrigger::getRecognizer() const {
    return std::static_pointer_cast<TapGestureRecognizer>(recognizer_.lock());
}

} // namespace quillon
