/*
 * Chooses between two lists of actions by the direction of a pinch. Placing the trigger builds
 * both lists and a recognizer with three callbacks: began and ended clear the waiting flag, and a
 * move goes to gestureHandler, which sets the flag and fires. That flag is what limits a pinch to
 * one firing, however many moves are reported.
 */
#include "Model/Triggers/QLPinchTrigger.h"

#include "Engine/Scene/Node.h"
#include "Input/PinchGestureRecognizer.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLPinchTrigger::QLPinchTrigger(RunningBook& book, const engine::ValueMap& map) : QLPinchTrigger(book) {
    initWithValueMap(map);
}

QLPinchTrigger::~QLPinchTrigger() { QLPinchTrigger::setup(); }

void QLPinchTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLPinchTrigger::setup() {
    QLTrigger::setup();
    pinch_ = {};
}

void QLPinchTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    // These two are reset one by one, so the pinch type keeps its value across placings.
    pinch_.threshold = 8;
    pinch_.waitToFire = false;
    const engine::ValueMap& map = trigger_.triggerMap;
    if (!map.empty()) {
        guardedRead(__PRETTY_FUNCTION__, [&] {
            // Emptied before the lookup, so a key that the map no longer has leaves an empty list
            // instead of the actions of the last placing.
            openActions_.clear();
            if (const auto open = map.find("open_actions"); open != map.end())
                openActions_ = QLActionFactory::createListWithValue(book(), open->second);
            closeActions_.clear();
            if (const auto close = map.find("close_actions"); close != map.end())
                closeActions_ = QLActionFactory::createListWithValue(book(), close->second);
            // Read last: if building a list breaks off the reading, the threshold stays at 8.
            readInt(map, "threshold", pinch_.threshold);
        });
    }

    auto recognizer = std::make_shared<PinchGestureRecognizer>();
    if (!recognizer->init(false)) return;
    recognizer->threshold = pinch_.threshold;
    recognizer->stageWidth = book().getBookSize().width;
    recognizer->setCancelsTouchesInView(false);
    recognizer->setTargetForBegan(callTrigger(*this, &QLPinchTrigger::gestureBegan));
    // The member is named through the base but is virtual, so the call arrives at this class's
    // override.
    recognizer->setTarget(callTrigger<QLTrigger>(*this, &QLTrigger::gestureHandler));
    recognizer->setTargetForEnded(callTrigger(*this, &QLPinchTrigger::gestureEnded));
    placeRecognizer(book(), recognizer_, recognizer, node);
}

void QLPinchTrigger::gestureHandler(Gesture* gesture, GestureRecognizer* recognizer) {
    if (pinch_.waitToFire) return;
    // Set before anything fires, so a move that arrives while the actions are handed over is
    // ignored. It stays set even if the firing rule turns this firing down, and later moves do not
    // try again.
    pinch_.waitToFire = true;
    book().triggers().fireGesture(recognizer);
    // A gesture of another kind, or none, gives null here and so selects the close list.
    const auto* pinched = dynamic_cast<PinchGesture*>(gesture);
    fire(pinched && pinched->type == PinchOpening);
}

void QLPinchTrigger::fire(bool open) { fireWith(__PRETTY_FUNCTION__, open ? openActions_ : closeActions_); }

// Clearing at the beginning as well as at the end lets a new pinch fire even when the end of the
// last one was not reported.
void QLPinchTrigger::gestureBegan(Gesture*, GestureRecognizer*) { pinch_.waitToFire = false; }

void QLPinchTrigger::gestureEnded(Gesture*, GestureRecognizer*) { pinch_.waitToFire = false; }

// Empty once the recognizer is gone; the cast holds because setOnNode places only pinch
// recognizers here.
std::shared_ptr<PinchGestureRecognizer> QLPinchTrigger::getRecognizer() const {
    return std::static_pointer_cast<PinchGestureRecognizer>(recognizer_.lock());
}

} // namespace quillon
